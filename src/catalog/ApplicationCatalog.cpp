#include "catalog/ApplicationCatalog.h"

#include "catalog/AppIcon.h"
#include "catalog/DesktopEntry.h"
#include "catalog/EntryFilter.h"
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

const QString suffix = QStringLiteral(".desktop");

// "name.desktop" with a non-empty name.
bool isDesktopFileName(QStringView name)
{
    return name.size() > suffix.size() && name.endsWith(suffix);
}

std::optional<DesktopEntry> readEntry(const QString& path, const ApplicationFolders& folders)
{
    auto bytes = folders.read(path, DesktopEntry::maxFileSize);
    if (!bytes)
        return std::nullopt;
    return DesktopEntry::parse(std::move(*bytes));
}

// Naming rule: the translated Name, then GenericName, then the file name without ".desktop".
QString displayName(const DesktopEntry& entry, const QString& path, const QString& locale)
{
    for (const char* key : {"Name", "GenericName"}) {
        const QString name = entry.localeString(key, locale).value_or(QString()).trimmed();
        if (!name.isEmpty())
            return name;
    }
    const QString file = path.section(u'/', -1);
    return file.endsWith(suffix) ? file.chopped(suffix.size()) : file;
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
    const auto entry = readEntry(path, folders);
    if (!entry || !isApplicationEntry(*entry))
        return std::nullopt;
    return makeModel(id, path, *entry, locale);
}

bool isSafeId(const QString& id)
{
    return !id.isEmpty() && !id.startsWith(u'.') && !id.contains(u'/') && !id.contains(QChar(0));
}

// Each '-' of `rest` may stand for a subfolder of `dir`; a file directly in `dir` is tried
// first. `budget` bounds the look-ups however many dashes and folders there are.
std::optional<QString> findIn(const QString& dir, QStringView rest, const ApplicationFolders& folders,
                              int& budget)
{
    if (--budget < 0)
        return std::nullopt;
    const QString file = dir + u'/' + rest.toString() + suffix;
    if (folders.kind(file) == ApplicationFolders::Kind::File) {
        const auto entry = readEntry(file, folders);
        if (entry && isApplicationEntry(*entry))
            return file;
    }
    for (qsizetype dash = rest.indexOf(u'-'); dash > 0 && dash + 1 < rest.size();
         dash = rest.indexOf(u'-', dash + 1)) {
        const QStringView sub = rest.first(dash);
        if (sub.startsWith(u'.') || rest[dash + 1] == u'.')
            continue;
        const QString subdir = dir + u'/' + sub.toString();
        if (folders.kind(subdir) != ApplicationFolders::Kind::Folder)
            continue;
        if (auto found = findIn(subdir, rest.sliced(dash + 1), folders, budget))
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

struct InfoCollector {
    const ApplicationFolders& folders;
    QStringList desktops;
    QList<DesktopAppInfo> infos;
    QHash<QString, qsizetype> index;

    static constexpr int maxDepth = 4;

    void collect(const QString& dir, const QString& idPrefix, int depth)
    {
        const QList<ApplicationFolders::Entry> entries = folders.entries(dir);
        for (const auto& e : entries) {
            if (e.isFolder || !isDesktopFileName(e.name))
                continue;
            const QString id = idPrefix + e.name.chopped(suffix.size());
            const auto found = index.constFind(id);
            if (found != index.constEnd() && infos.at(*found).shown)
                continue;
            const auto entry = readEntry(dir + u'/' + e.name, folders);
            if (!entry || entry->string("Type") != QStringLiteral("Application"))
                continue;
            DesktopAppInfo info;
            info.id = id;
            info.startupWMClass = entry->string("StartupWMClass").value_or(QString()).trimmed();
            info.execProgram = execProgram(entry->string("Exec").value_or(QString()));
            info.icon = entry->string("Icon").value_or(QString()).trimmed();
            info.shown = isListedApplication(*entry, desktops, folders);
            if (found == index.constEnd()) {
                index.insert(id, infos.size());
                infos.append(std::move(info));
            } else if (info.shown) {
                infos[*found] = std::move(info);
            }
        }
        if (depth >= maxDepth)
            return;
        for (const auto& e : entries) {
            if (e.isFolder)
                collect(dir + u'/' + e.name, idPrefix + e.name + u'-', depth + 1);
        }
    }
};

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
            QString id = e.name.chopped(suffix.size());
            if (seen.contains(id))
                continue;  // an earlier folder's record wins anyway
            const QString path = folder + u'/' + e.name;
            const auto entry = readEntry(path, folders);
            if (!entry || !isListedApplication(*entry, desktops, folders))
                continue;
            seen.insert(id);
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

QList<DesktopAppInfo> installedApplicationInfos(const ApplicationFolders& folders)
{
    InfoCollector collector{folders, folders.currentDesktops(), {}, {}};
    for (const QString& folder : folders.folders())
        collector.collect(folder, QString(), 0);
    return collector.infos;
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

QString desktopFileId(const QString& path, const QStringList& folders)
{
    const QString file = path.section(u'/', -1);
    if (!isDesktopFileName(file))
        return {};
    // The innermost application folder that holds the file decides the id.
    qsizetype bestLength = -1;
    for (const QString& folder : folders) {
        const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
        if (path.startsWith(prefix) && prefix.size() > bestLength)
            bestLength = prefix.size();
    }
    if (bestLength < 0)
        return file.chopped(suffix.size());
    QString id = path.mid(bestLength).chopped(suffix.size());
    id.replace(u'/', u'-');
    return id;
}

std::optional<QString> findApplicationEntry(const QString& id, const ApplicationFolders& folders)
{
    if (!isSafeId(id))
        return std::nullopt;
    for (const QString& folder : folders.folders()) {
        int budget = 64;
        if (auto found = findIn(folder, id, folders, budget))
            return found;
    }
    return std::nullopt;
}
