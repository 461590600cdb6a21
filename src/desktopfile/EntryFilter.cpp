#include "desktopfile/EntryFilter.h"

#include "desktopfile/DesktopEntry.h"
#include "platform/ApplicationFolders.h"

bool isApplicationEntry(const DesktopEntry& entry) {
    return entry.string("Type") == QStringLiteral("Application") && !entry.boolean("Hidden");
}

bool isShownOnDesktops(const DesktopEntry& entry, const QStringList& currentDesktops) {
    const bool hasOnlyShowIn = entry.hasKey("OnlyShowIn");
    const QStringList onlyShowIn = entry.stringList("OnlyShowIn");
    const QStringList notShowIn = entry.stringList("NotShowIn");
    for (const QString& desktop : currentDesktops) {
        if (onlyShowIn.contains(desktop))
            return true;
        if (notShowIn.contains(desktop))
            return false;
    }
    return !hasOnlyShowIn;
}

bool isListedApplication(const DesktopEntry& entry, const QStringList& currentDesktops,
                         const ApplicationFolders& folders) {
    if (!isApplicationEntry(entry) || entry.boolean("NoDisplay"))
        return false;
    if (!isShownOnDesktops(entry, currentDesktops))
        return false;
    const QString tryExec = entry.string("TryExec").value_or(QString()).trimmed();
    return tryExec.isEmpty() || folders.isExecutableProgram(tryExec);
}
