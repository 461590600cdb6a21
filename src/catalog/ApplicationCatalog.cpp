/*
 * Builds the application list from scan records, and makes rows of the same kind from single entry
 * files and from unknown identifiers. known_ maps each accepted ID to its row, while listed_ holds
 * just the rows to show, in collation order; add() updates both. An entry file becomes a plain
 * record in entryFileInfo(), which may run on EntryFileReader's worker, and modelOf() then adds
 * the icon on the main thread.
 */
#include "catalog/ApplicationCatalog.h"

#include "catalog/AppIcon.h"
#include "desktopfile/DesktopEntry.h"
#include "desktopfile/EntryFilter.h"
#include "desktopfile/FileNames.h"
#include "desktopfile/InstalledApplications.h"
#include "platform/ApplicationFolders.h"
#include "platform/LogCategories.h"

#include <QCollator>
#include <QDir>
#include <QLocale>
#include <QMetaObject>
#include <algorithm>
#include <numeric>
#include <vector>

namespace {

// Sorting and insertion must both use this collator: the binary search in catalogInsertionIndex()
// is only right for a list ordered by the same comparison.
QCollator catalogCollator() {
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

AppModel modelOf(const DesktopAppInfo& info, AppIconLoader* icons) {
    return AppModel{info.id, info.name, appIcon(info.icon, icons), info.path};
}

}  // namespace

ApplicationCatalog::ApplicationCatalog(const QList<DesktopAppInfo>& installed, AppIconLoader* icons) : icons_(icons) {
    for (const DesktopAppInfo& info : installed) {
        // Only the record of an ID's deciding entry has a name, and only when it is an application.
        if (info.name.isEmpty() || known_.contains(info.id))
            continue;
        AppModel app = modelOf(info, icons);
        // Kept even when the application is not shown, so resolve() can still name it. This copy
        // has to come before the move below.
        known_.insert(info.id, app);
        if (info.shown)
            listed_.append(std::move(app));
    }
    sortIntoCatalogOrder(listed_);
}

QList<AppModel> ApplicationCatalog::resolve(const QStringList& ids) const {
    QList<AppModel> rows;
    rows.reserve(ids.size());
    // The result has as many rows as `ids`, and a repeated ID gives a repeated row, so callers can
    // match the two by index.
    for (const QString& id : ids) {
        const auto it = known_.constFind(id);
        rows.append(it != known_.constEnd() ? *it : placeholderAppModel(id, icons_));
    }
    return rows;
}

// An ID that is known but not listed also returns here, and so stays out of listed_.
void ApplicationCatalog::add(const AppModel& app) {
    if (app.id.isEmpty() || known_.contains(app.id))
        return;
    known_.insert(app.id, app);
    listed_.insert(catalogInsertionIndex(listed_, app), app);
}

QList<AppModel> scanInstalledApplications(const ApplicationFolders& folders) {
    return ApplicationCatalog(installedApplicationInfos(folders)).listed();
}

std::optional<DesktopAppInfo> entryFileInfo(const QUrl& url, const ApplicationFolders& folders) {
    if (!url.isLocalFile())
        return std::nullopt;
    const QString path = QDir::cleanPath(url.toLocalFile());
    const QString id = desktopFileId(path, folders.folders());
    if (id.isEmpty())
        return std::nullopt;
    const auto entry = readDesktopEntry(folders, path);
    if (!entry || !isApplicationEntry(*entry)) {
        qCWarning(lcCatalog) << "not an application entry:" << path;
        return std::nullopt;
    }
    // The window-matching fields keep their defaults, since modelOf() takes only the ID, name,
    // icon and path.
    DesktopAppInfo info;
    info.id = id;
    info.name = applicationDisplayName(*entry, path.section(u'/', -1), folders.messagesLocale());
    info.icon = entry->string("Icon").value_or(QString()).trimmed();
    info.path = path;
    return info;
}

std::optional<AppModel> appModelForEntryFile(const QUrl& url, const ApplicationFolders& folders, AppIconLoader* icons) {
    const auto info = entryFileInfo(url, folders);
    if (!info)
        return std::nullopt;
    return modelOf(*info, icons);
}

EntryFileReader::EntryFileReader(const ApplicationFolders& folders, QObject* parent)
    : QObject(parent), folders_(folders) {
    // One at a time: answers come in request order.
    pool_.setMaxThreadCount(1);
}

EntryFileReader::~EntryFileReader() {
    // Reads that have not started are dropped without calling their `done`. The running one uses
    // folders_ and `this`, so it is waited for.
    pool_.clear();
    pool_.waitForDone();
}

void EntryFileReader::read(const QUrl& url, AppIconLoader* icons, std::function<void(std::optional<AppModel>)> done) {
    ++outstanding_;
    // The loader may be destroyed while the file is read; the pointer is then null and the row
    // gets the icon of a missing loader.
    QPointer<AppIconLoader> loader(icons);
    pool_.start([this, url, done = std::move(done), loader] {
        auto info = entryFileInfo(url, folders_);
        // The model (its icon) is made on the main thread, where the loader lives.
        QMetaObject::invokeMethod(
            this,
            [this, info = std::move(info), done, loader] {
                // Counted down on the main thread, where read() counts up, so a plain int is
                // enough. It comes before `done`, so isIdle() no longer counts this request inside
                // the callback.
                --outstanding_;
                done(info ? std::optional<AppModel>(modelOf(*info, loader)) : std::nullopt);
            },
            Qt::QueuedConnection);
    });
}

void sortIntoCatalogOrder(QList<AppModel>& apps) {
    if (apps.size() < 2)
        return;
    // compare() rather than sort keys: the C locale's sort keys ignore the case setting.
    const QCollator collator = catalogCollator();
    // Indexes are sorted instead of models, so each model moves just once: names "b", "a", "c"
    // give the order 1, 0, 2.
    std::vector<qsizetype> order(size_t(apps.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return collator.compare(apps.at(a).name, apps.at(b).name) < 0; });
    QList<AppModel> sorted;
    sorted.reserve(apps.size());
    for (qsizetype i : order)
        sorted.append(std::move(apps[i]));
    apps = std::move(sorted);
}

qsizetype catalogInsertionIndex(const QList<AppModel>& sorted, const AppModel& app) {
    const QCollator collator = catalogCollator();
    // upper_bound stops at the first name that compares greater: "beta" added to "Alpha", "Beta",
    // "Gamma" gets index 2, after its equal.
    const auto it = std::upper_bound(sorted.begin(), sorted.end(), app, [&](const AppModel& a, const AppModel& b) {
        return collator.compare(a.name, b.name) < 0;
    });
    return it - sorted.begin();
}

AppModel placeholderAppModel(const QString& id, AppIconLoader* icons) {
    return AppModel{id, id, genericAppIcon(icons), id};
}
