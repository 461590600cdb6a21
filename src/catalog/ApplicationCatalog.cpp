#include "catalog/ApplicationCatalog.h"

#include "catalog/AppIcon.h"
#include "desktopfile/DesktopEntry.h"
#include "desktopfile/EntryFilter.h"
#include "desktopfile/FileNames.h"
#include "desktopfile/InstalledApplications.h"
#include "platform/ApplicationFolders.h"

#include <QCollator>
#include <QDir>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <algorithm>
#include <numeric>
#include <vector>

namespace {

// Naming rule: the translated Name, then GenericName, then the file name without ".desktop".
QString displayName(const DesktopEntry& entry, const QString& path, const QString& locale)
{
    for (const char* key : {"Name", "GenericName"}) {
        const QString name = entry.localeString(key, locale).value_or(QString()).trimmed();
        if (!name.isEmpty())
            return name;
    }
    return withoutDesktopSuffix(path.section(u'/', -1));
}

AppModel makeModel(const QString& id, const QString& path, const DesktopEntry& entry,
                   const QString& locale)
{
    return AppModel{id, displayName(entry, path, locale),
                    appIcon(entry.string("Icon").value_or(QString())), path};
}

std::optional<AppModel> modelForPath(const QString& id, const QString& path,
                                     const ApplicationFolders& folders, const QString& locale)
{
    const auto entry = readDesktopEntry(folders, path);
    if (!entry || !isApplicationEntry(*entry))
        return std::nullopt;
    return makeModel(id, path, *entry, locale);
}

// Each '-' of `rest` may stand for a subfolder of `dir`; a file directly in `dir` is tried
// first. The first file found decides: `masked` is set when it is no application entry.
// `budget` bounds the look-ups however many dashes and folders there are.
std::optional<QString> findIn(const QString& dir, QStringView rest, const ApplicationFolders& folders,
                              int& budget, bool& masked)
{
    if (--budget < 0)
        return std::nullopt;
    const QString file = dir + u'/' + rest.toString() + desktopSuffix.toString();
    if (folders.kind(file) == ApplicationFolders::Kind::File) {
        const auto entry = readDesktopEntry(folders, file);
        if (entry && isApplicationEntry(*entry))
            return file;
        masked = true;
        return std::nullopt;
    }
    for (qsizetype dash = rest.indexOf(u'-'); dash > 0 && dash + 1 < rest.size();
         dash = rest.indexOf(u'-', dash + 1)) {
        const QStringView sub = rest.first(dash);
        if (sub.startsWith(u'.') || rest[dash + 1] == u'.')
            continue;
        const QString subdir = dir + u'/' + sub.toString();
        if (folders.kind(subdir) != ApplicationFolders::Kind::Folder)
            continue;
        auto found = findIn(subdir, rest.sliced(dash + 1), folders, budget, masked);
        if (found || masked)
            return found;
    }
    return std::nullopt;
}

QCollator catalogCollator()
{
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

} // namespace

QList<AppModel> scanInstalledApplications(const ApplicationFolders& folders)
{
    const QStringList desktops = folders.currentDesktops();
    const QString locale = folders.messagesLocale();
    QList<AppModel> apps;
    QSet<QString> seen;
    for (const QString& folder : folders.folders()) {
        for (const auto& e : folders.entries(folder)) {
            if (e.isFolder || !isDesktopFileName(e.name))
                continue;
            const QString id = withoutDesktopSuffix(e.name);
            if (seen.contains(id))
                continue;  // the ID's first entry decided, even if it masked the ID
            seen.insert(id);
            const QString path = folder + u'/' + e.name;
            const auto entry = readDesktopEntry(folders, path);
            if (!entry || !isListedApplication(*entry, desktops, folders))
                continue;
            apps.append(makeModel(id, path, *entry, locale));
        }
    }
    sortIntoCatalogOrder(apps);
    return apps;
}

std::optional<AppModel> appModelForBundle(const QUrl& url, const ApplicationFolders& folders)
{
    if (!url.isLocalFile())
        return std::nullopt;
    const QString path = QDir::cleanPath(url.toLocalFile());
    const QString id = desktopFileId(path, folders.folders());
    if (id.isEmpty())
        return std::nullopt;
    return modelForPath(id, path, folders, folders.messagesLocale());
}

QList<AppModel> resolveGuardedApps(const QStringList& bundleIDs,
                                   const std::optional<QList<AppModel>>& scanned,
                                   const ApplicationFolders& folders)
{
    const QList<AppModel> known = scanned ? *scanned : scanInstalledApplications(folders);
    QHash<QString, qsizetype> table;
    table.reserve(known.size());
    for (qsizetype i = 0; i < known.size(); ++i)
        if (!table.contains(known.at(i).id))
            table.insert(known.at(i).id, i);

    QString locale;
    bool haveLocale = false;
    QList<AppModel> resolved;
    resolved.reserve(bundleIDs.size());
    for (const QString& id : bundleIDs) {
        if (const auto it = table.constFind(id); it != table.constEnd()) {
            resolved.append(known.at(*it));
            continue;
        }
        const auto path = findApplicationEntry(id, folders);
        if (!path) {
            resolved.append(placeholderAppModel(id));
            continue;
        }
        if (!haveLocale) {
            locale = folders.messagesLocale();
            haveLocale = true;
        }
        // Found under this id, so the record carries it whatever folder nesting says.
        if (auto app = modelForPath(id, *path, folders, locale))
            resolved.append(std::move(*app));
    }
    return resolved;
}

void sortIntoCatalogOrder(QList<AppModel>& apps)
{
    if (apps.size() < 2)
        return;
    // compare() rather than sort keys: the C locale's sort keys ignore the case setting.
    const QCollator collator = catalogCollator();
    std::vector<qsizetype> order(size_t(apps.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return collator.compare(apps.at(a).name, apps.at(b).name) < 0;
    });
    QList<AppModel> sorted;
    sorted.reserve(apps.size());
    for (qsizetype i : order)
        sorted.append(std::move(apps[i]));
    apps = std::move(sorted);
}

qsizetype catalogInsertionIndex(const QList<AppModel>& sorted, const AppModel& app)
{
    const QCollator collator = catalogCollator();
    const auto it = std::upper_bound(sorted.begin(), sorted.end(), app,
                                     [&](const AppModel& a, const AppModel& b) {
                                         return collator.compare(a.name, b.name) < 0;
                                     });
    return it - sorted.begin();
}

AppModel placeholderAppModel(const QString& id)
{
    return AppModel{id, id, genericAppIcon(), id};
}

std::optional<QString> findApplicationEntry(const QString& id, const ApplicationFolders& folders)
{
    if (!isPlainFileName(id))
        return std::nullopt;
    for (const QString& folder : folders.folders()) {
        int budget = 64;
        bool masked = false;
        auto found = findIn(folder, id, folders, budget, masked);
        if (found || masked)
            return found;
    }
    return std::nullopt;
}
