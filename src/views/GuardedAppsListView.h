#pragma once

#include "catalog/AppModel.h"

#include <QHash>
#include <QList>
#include <QUrl>
#include <QWidget>
#include <functional>

class GuardedAppRow;
class QLabel;
class QMimeData;
class QScrollArea;
class RowStack;

// Whether a dropped URL names a desktop entry: a local file whose last path component has the
// extension "desktop", exactly (no other case; a trailing slash is not part of the component).
bool isDesktopEntryUrl(const QUrl& url);
// Whether a drag offers file URLs, the only thing the list accepts.
bool offersFileUrls(const QMimeData* mime);

// The middle of the main window: the heading, then one row per guarded application (built as
// they scroll into view) or the empty state. The whole section takes dropped desktop entries.
class GuardedAppsListView : public QWidget {
    Q_OBJECT
public:
    static constexpr int separatorInset = 62;
    static constexpr int separatorThickness = 1;

    explicit GuardedAppsListView(bool isInteractive = true, QWidget* parent = nullptr);

    // The records shown, in order; rows follow them by id.
    void setApps(const QList<AppModel>& apps);
    const QList<AppModel>& apps() const { return apps_; }
    bool isInteractive() const { return isInteractive_; }

    // Called with the id of the row whose remove button was pressed.
    std::function<void(const QString&)> onRemove;
    // Called once per dropped desktop entry, later, from the event loop.
    std::function<void(const QUrl&)> onAddFromDrop;

    bool isDropTargeted() const { return isDropTargeted_; }
    // Rows that exist now (those near the visible part), by id.
    const QHash<QString, GuardedAppRow*>& builtRows() const { return rows_; }
    GuardedAppRow* row(const QString& id) const { return rows_.value(id); }
    bool showsEmptyState() const;
    QScrollArea* scrollArea() const { return scroll_; }

    // What a drop would do with these data: true when it is taken (answered before any
    // URL is looked at further); the desktop entries among them reach onAddFromDrop later.
    bool dropMimeData(const QMimeData* mime);

    // For tests and screenshots: draw the drop highlight as while a drag hovers.
    void setDropTargeted(bool targeted);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class RowStack;
    void buildVisibleRows();
    void layoutRows();

    bool isInteractive_;
    bool isDropTargeted_ = false;
    QList<AppModel> apps_;
    QHash<QString, GuardedAppRow*> rows_;
    QLabel* heading_;
    QWidget* empty_;
    QScrollArea* scroll_;
    RowStack* stack_;
    QWidget* highlight_;
};
