#include "notifications/NotificationSender.h"

#include "desktopfile/WindowMatcher.h"
#include "platform/GuardPolicy.h"
#include "session/ProcessInspector.h"

QStringList notificationSenderCandidates(const NotificationSender& sender, const QList<DesktopAppInfo>& apps,
                                         ProcessInspector* processes) {
    WindowEvidence e;
    // The hint names a desktop file ID, with or without ".desktop", as a KDE window does.
    e.kdeDesktopFile = sender.desktopEntry;
    e.wmClassInstance = sender.appName;
    e.wmClassClass = sender.appName;
    e.pid = sender.pid;
    if (processes && sender.pid > 0) {
        const ProcessEvidence p = processes->inspect(sender.pid);
        e.sandboxId = p.sandboxId;
        e.launchedDesktopFile = p.launchedDesktopFile;
        e.launchedDesktopFilePid = p.launchedDesktopFilePid;
        e.executable = p.executable;
    }
    return matchWindowCandidates(e, apps);
}

bool isGuardedSender(const NotificationSender& sender, const QList<DesktopAppInfo>& apps,
                     const QStringList& guardedDesktopFileIds, ProcessInspector* processes) {
    // Guarded as its windows would be, whatever the switch: the hold itself follows the Guard.
    return GuardPolicy(true, guardedDesktopFileIds).guardsAny(notificationSenderCandidates(sender, apps, processes));
}
