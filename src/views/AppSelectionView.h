#pragma once

#include "catalog/AppModel.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <optional>

class ApplicationFolders;
class QLineEdit;
class QListView;
class AppPickerModel;
class EntryFileReader;
class TextButton;
class VelmoraService;

// The scanned applications not guarded yet, in their order (ids compared exactly).
QList<AppModel> availableApps(const QList<AppModel>& scanned, const QStringList& guardedBundleIDs);
// The available applications whose name, or else path, contains the search text, ignoring
// letter case by the user's locale (marks are not ignored). The text is not trimmed; an empty
// text keeps everything. Identifiers are not searched.
QList<AppModel> filteredApps(const QList<AppModel>& available, const QString& searchText);
// The form both sides of a search are compared in.
QString searchFold(const QString& text);

// How the "Other…" file dialog is set up.
struct AppFileDialogSettings {
    QString startFolder;         // the first system application folder that exists
    QStringList sidebarFolders;  // the user's own application folders
    QString acceptLabel;         // "Add"
    QString message;             // shown as the dialog's title
    QString nameFilter;          // desktop entries only
};

// The sheet that adds an application to the guarded list: a searchable list of the installed
// applications not guarded yet, and "Other…" for an entry chosen in a file dialog. A choice
// guards the application and closes the sheet; every failure is silent and leaves it open.
class AppSelectionView : public QWidget {
    Q_OBJECT
public:
    AppSelectionView(VelmoraService& service, const ApplicationFolders& folders, QList<AppModel> scannedApps,
                     QWidget* parent = nullptr);
    ~AppSelectionView() override;

    // Closes the sheet (the presenter clears its flag).
    std::function<void()> dismiss;
    // Runs the file dialog modally: the chosen file, or nothing when cancelled. Tests answer it.
    std::function<std::optional<QUrl>(QWidget* parent, const AppFileDialogSettings&)> chooseFile;

    static AppFileDialogSettings fileDialogSettings(const ApplicationFolders& folders);
    static std::optional<QUrl> runFileDialog(QWidget* parent, const AppFileDialogSettings& settings);

    QString searchText() const;
    void setSearchText(const QString& text);
    // The rows shown now, in order.
    QList<AppModel> shownApps() const;
    // What a click on a row does.
    void choose(const QString& id);
    // The action of "Other…": the chosen entry is read on a worker thread, then guarded.
    void chooseOtherApplication();

    QLineEdit* searchField() const { return search_; }
    QListView* listView() const { return list_; }
    TextButton* otherButton() const { return other_; }
    TextButton* doneButton() const { return done_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void close();

    VelmoraService& service_;
    const ApplicationFolders& folders_;
    EntryFileReader* entryReader_;
    AppPickerModel* model_;
    QLineEdit* search_;
    QListView* list_;
    TextButton* other_;
    TextButton* done_;
};
