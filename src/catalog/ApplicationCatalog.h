#pragma once

#include "catalog/AppIconLoader.h"
#include "catalog/AppModel.h"
#include "desktopfile/DesktopAppInfo.h"
#include "desktopfile/FileNames.h"  // desktopFileId

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QUrl>
#include <functional>
#include <optional>

class ApplicationFolders;

// The installed applications as the windows show them, made from the list the background scan
// read (installedApplicationInfos): one scan serves the window guard and the windows alike, and
// building the catalog reads nothing.
class ApplicationCatalog {
public:
    ApplicationCatalog() = default;
    // Icons are read by `icons` when drawn; without one they draw as the generic image.
    explicit ApplicationCatalog(const QList<DesktopAppInfo>& installed, AppIconLoader* icons = nullptr);

    // The applications a menu of this session lists (each ID's deciding entry, when it is listed),
    // in catalog order.
    const QList<AppModel>& listed() const { return listed_; }
    // One row per identifier, in the order given: the installed application with that ID (listed
    // or not: a user's NoDisplay copy still names it), an entry added with add(), or a placeholder.
    // An ID whose deciding entry is no application (Hidden=true) is a placeholder.
    QList<AppModel> resolve(const QStringList& ids) const;
    bool contains(const QString& id) const { return known_.contains(id); }

    // An application the scan does not know (an entry dropped or chosen from elsewhere): listed in
    // its sorted place from now on. Nothing happens for an ID already known.
    void add(const AppModel& app);

    AppIconLoader* icons() const { return icons_; }

private:
    QList<AppModel> listed_;
    QHash<QString, AppModel> known_;
    QPointer<AppIconLoader> icons_;
};

// The catalog's listed applications, read from the folders now (a whole scan: never on the
// main thread of a running program; tests and benchmarks use it).
QList<AppModel> scanInstalledApplications(const ApplicationFolders& folders);

// The record for the desktop entry at a file URL: nothing when the URL is not a local
// "*.desktop" file that reads as an application entry (Type=Application, not Hidden).
// Its id is the desktop file ID: the path below the application folder that holds it with '/'
// as '-', or the bare file name for a file outside the application folders. Reads the file.
std::optional<AppModel> appModelForEntryFile(const QUrl& url, const ApplicationFolders& folders,
                                             AppIconLoader* icons = nullptr);
// The same, as the scan's record (no icon made): safe on any thread.
std::optional<DesktopAppInfo> entryFileInfo(const QUrl& url, const ApplicationFolders& folders);

// Reads entry files (a drop, a file dialog's choice) on a worker thread and answers on the main
// thread. Answers for a reader that is gone are dropped; its destructor waits for the file being
// read (reads never block, so briefly).
class EntryFileReader final : public QObject {
    Q_OBJECT
public:
    // `folders` must outlive the reader.
    explicit EntryFileReader(const ApplicationFolders& folders, QObject* parent = nullptr);
    ~EntryFileReader() override;

    // `done` runs on the main thread with what appModelForEntryFile() gives, in request order.
    void read(const QUrl& url, AppIconLoader* icons, std::function<void(std::optional<AppModel>)> done);
    bool isIdle() const { return outstanding_ == 0; }

private:
    const ApplicationFolders& folders_;
    QThreadPool pool_;
    int outstanding_ = 0;
};

// Catalog order: by name, case-insensitive with the current locale's collation, stable.
void sortIntoCatalogOrder(QList<AppModel>& apps);
// Where `app` goes in a list already in catalog order: after every record whose name does not
// compare greater, as appending and sorting again would place it.
qsizetype catalogInsertionIndex(const QList<AppModel>& sorted, const AppModel& app);

// The record shown for an identifier that no installed application has.
AppModel placeholderAppModel(const QString& id, AppIconLoader* icons = nullptr);
