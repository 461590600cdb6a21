#include "desktopfile/InstalledApplications.h"

#include "desktopfile/DesktopExec.h"
#include "desktopfile/EntryFilter.h"
#include "desktopfile/FileNames.h"
#include "platform/ApplicationFolders.h"
#include "platform/LogCategories.h"

#include <QMultiHash>
#include <QSet>

namespace {

struct InfoCollector {
    const ApplicationFolders& folders;
    QStringList desktops;
    QString locale;
    QList<DesktopAppInfo> infos;
    QSet<QString> claimed;                             // IDs whose first entry has been seen
    QMultiHash<QString, qsizetype> records;            // ID -> its records in infos
    QSet<ApplicationFolders::FolderIdentity> visited;  // real folders already read

    // A masked entry is worth keeping only for evidence the ID's records do not have yet.
    bool addsEvidence(const DesktopAppInfo& info) const {
        bool newClass = !info.startupWMClass.isEmpty();
        bool newProgram = !info.execProgram.isEmpty();
        for (auto it = records.constFind(info.id); it != records.constEnd() && it.key() == info.id; ++it) {
            const DesktopAppInfo& known = infos.at(*it);
            newClass = newClass && known.startupWMClass != info.startupWMClass;
            newProgram =
                newProgram && (known.execProgram != info.execProgram || known.execDistinct != info.execDistinct);
        }
        return newClass || newProgram;
    }

    void collect(const QString& dir, const QString& idPrefix, int depth) {
        // Each real folder once: links that lead back up (or to another folder already read)
        // add nothing but time.
        if (const auto identity = folders.folderIdentity(dir)) {
            if (visited.contains(*identity))
                return;
            visited.insert(*identity);
        }
        const QList<ApplicationFolders::Entry> entries = folders.entries(dir);
        for (const auto& e : entries) {
            if (e.isFolder || !isDesktopFileName(e.name))
                continue;
            const QString id = idPrefix + withoutDesktopSuffix(e.name);
            const bool first = !claimed.contains(id);
            claimed.insert(id);
            const auto entry = readDesktopEntry(folders, dir + u'/' + e.name);
            if (!entry || entry->string("Type") != QStringLiteral("Application"))
                continue;
            DesktopAppInfo info;
            info.id = id;
            info.startupWMClass = entry->string("StartupWMClass").value_or(QString()).trimmed();
            const QString exec = entry->string("Exec").value_or(QString());
            info.execProgram = execProgram(exec);
            info.execDistinct = execMakesDistinctApplication(exec);
            info.icon = entry->string("Icon").value_or(QString()).trimmed();
            info.shown = first && isListedApplication(*entry, desktops, folders);
            info.path = dir + u'/' + e.name;
            if (first && isApplicationEntry(*entry))
                info.name = applicationDisplayName(*entry, e.name, locale);
            if (!first && !addsEvidence(info))
                continue;
            records.insert(id, infos.size());
            infos.append(std::move(info));
        }
        if (depth >= applicationSubfolderDepth)
            return;
        for (const auto& e : entries) {
            if (e.isFolder)
                collect(dir + u'/' + e.name, idPrefix + e.name + u'-', depth + 1);
        }
    }
};

}  // namespace

QString applicationDisplayName(const DesktopEntry& entry, const QString& fileName, const QString& locale) {
    for (const char* key : {"Name", "GenericName"}) {
        const QString name = entry.localeString(key, locale).value_or(QString()).trimmed();
        if (!name.isEmpty())
            return name;
    }
    return withoutDesktopSuffix(fileName);
}

std::optional<DesktopEntry> readDesktopEntry(const ApplicationFolders& folders, const QString& path) {
    auto bytes = folders.read(path, DesktopEntry::maxFileSize);
    if (!bytes)
        return std::nullopt;
    auto entry = DesktopEntry::parse(std::move(*bytes));
    if (!entry)
        qCWarning(lcCatalog) << "not a desktop entry:" << path;
    return entry;
}

QList<DesktopAppInfo> installedApplicationInfos(const ApplicationFolders& folders) {
    InfoCollector collector{folders, folders.currentDesktops(), folders.messagesLocale(), {}, {}, {}, {}};
    for (const QString& folder : folders.folders())
        collector.collect(folder, QString(), 0);
    return collector.infos;
}
