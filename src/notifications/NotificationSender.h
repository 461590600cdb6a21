#pragma once

#include "desktopfile/DesktopAppInfo.h"

#include <QList>
#include <QString>
#include <QStringList>

class ProcessInspector;

// What a notification tells about who sent it.
struct NotificationSender {
    QString desktopEntry;  // the "desktop-entry" hint
    QString appName;       // the app_name argument of Notify
    qint64 pid = 0;        // the sending process (the bus's word on the sender), 0 when unknown
};

// The desktop file IDs the sender may be, weighed by the window matcher as a window's evidence
// would be: the hint as the application's own id, the name as a window class, the process's
// sandbox, launch environment and program. `processes` may be null (no process evidence).
QStringList notificationSenderCandidates(const NotificationSender& sender, const QList<DesktopAppInfo>& apps,
                                         ProcessInspector* processes);

// Whether any application the sender may be is guarded.
bool isGuardedSender(const NotificationSender& sender, const QList<DesktopAppInfo>& apps,
                     const QStringList& guardedDesktopFileIds, ProcessInspector* processes);
