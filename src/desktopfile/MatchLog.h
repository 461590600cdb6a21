#pragma once

#include "platform/LogCategories.h"

#include <QHash>
#include <QString>
#include <QStringList>

// Windows are matched again whenever anything changes: a matching decision is logged (debug,
// velmora.guard) when it is new for that evidence, not each time it is made again. The evidence
// key and the description hold what identifies a program (class, app id, pid, executable),
// never a window title.
inline void logMatchDecision(const QString& evidenceKey, const QStringList& ids, const char* reason,
                             const QString& description) {
    if (!lcGuard().isDebugEnabled())
        return;
    thread_local QHash<QString, QString> logged;
    const QString outcome = ids.join(u',') + u'|' + QLatin1String(reason);
    if (const auto it = logged.constFind(evidenceKey); it != logged.constEnd() && *it == outcome)
        return;
    if (logged.size() > 4096)
        logged.clear();
    logged.insert(evidenceKey, outcome);
    qCDebug(lcGuard).noquote() << description << "matched"
                               << (ids.isEmpty() ? QStringLiteral("nothing") : ids.join(QStringLiteral(", "))) << "-"
                               << reason;
}
