#include "desktopfile/WaylandAppIdMatcher.h"

#include <QSet>

#include <algorithm>

namespace {

QString withoutDesktopSuffix(QString id) {
    if (id.endsWith(QLatin1String(".desktop")))
        id.chop(8);
    return id;
}

// Several entries may claim one StartupWMClass: all of them fit, the one whose ID is the class
// itself first, then those shown in menus, then the rest (as for X11 windows).
QStringList byStartupWMClass(const QList<DesktopAppInfo>& apps, const QString& cls) {
    QStringList exact, shown, rest;
    for (const DesktopAppInfo& app : apps) {
        if (app.startupWMClass != cls)
            continue;
        (app.id == cls ? exact : app.shown ? shown : rest).append(app.id);
    }
    return exact + shown + rest;
}

// Entries whose IDs differ only in case all fit, shown ones first: a hidden helper entry should
// not be the likeliest for a window that differs from a visible application only in case.
QStringList byFoldedId(const QList<DesktopAppInfo>& apps, const QString& id) {
    QStringList shown, rest;
    for (const DesktopAppInfo& app : apps)
        if (app.id.compare(id, Qt::CaseInsensitive) == 0)
            (app.shown ? shown : rest).append(app.id);
    return shown + rest;
}

bool anyGuarded(const QStringList& ids, const QSet<QString>& guarded) {
    return std::any_of(ids.cbegin(), ids.cend(), [&](const QString& id) { return guarded.contains(id); });
}

} // namespace

QStringList matchWaylandAppIdCandidates(const QString& rawAppId, const QList<DesktopAppInfo>& apps) {
    const QString appId = withoutDesktopSuffix(rawAppId);
    if (appId.isEmpty())
        return {};
    for (const DesktopAppInfo& app : apps)
        if (app.id == appId)
            return {app.id};
    if (const QStringList ids = byStartupWMClass(apps, appId); !ids.isEmpty())
        return ids;
    return byFoldedId(apps, appId);
}

std::optional<QString> matchWaylandAppId(const QString& appId, const QList<DesktopAppInfo>& apps) {
    const QStringList ids = matchWaylandAppIdCandidates(appId, apps);
    return ids.isEmpty() ? std::nullopt : std::optional<QString>(ids.first());
}

AgentRules agentRules(const QStringList& guardedBundleIDs, const QList<DesktopAppInfo>& apps) {
    const QSet<QString> guarded(guardedBundleIDs.cbegin(), guardedBundleIDs.cend());
    // A guarded ID no installed entry has (the application was removed) still names its
    // windows by their app id.
    QList<DesktopAppInfo> known = apps;
    for (const QString& id : guardedBundleIDs) {
        const bool installed =
            std::any_of(apps.cbegin(), apps.cend(), [&](const DesktopAppInfo& a) { return a.id == id; });
        if (!installed && !id.isEmpty())
            known.append(DesktopAppInfo{id, {}, {}, true, {}});
    }

    AgentRules rules;
    QSet<QString> exact;  // the ids an exact lookup settles
    for (const DesktopAppInfo& app : known) {
        exact.insert(app.id);
        if (!app.startupWMClass.isEmpty())
            exact.insert(app.startupWMClass);
    }
    for (const QString& id : std::as_const(exact))
        if (anyGuarded(matchWaylandAppIdCandidates(id, known), guarded))
            rules.hide.insert(id);
    // Any other id goes to the case-folded lookup, whose candidates depend only on the lower case.
    for (const DesktopAppInfo& app : known) {
        const QString lower = app.id.toLower();
        if (anyGuarded(byFoldedId(known, lower), guarded))
            rules.folded.insert(lower);
    }
    for (const QString& id : std::as_const(exact))
        if (!rules.hide.contains(id) && rules.folded.contains(id.toLower()))
            rules.keep.insert(id);
    return rules;
}

bool agentRulesGuard(const AgentRules& rules, const QString& rawAppId) {
    const QString appId = withoutDesktopSuffix(rawAppId);
    if (appId.isEmpty())
        return false;
    if (rules.hide.contains(appId))
        return true;
    if (rules.keep.contains(appId))
        return false;
    return rules.folded.contains(appId.toLower());
}
