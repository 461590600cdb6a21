#include "desktopfile/WaylandAppIdMatcher.h"

#include <algorithm>

namespace {

QString withoutDesktopSuffix(QString id) {
    if (id.endsWith(QLatin1String(".desktop")))
        id.chop(8);
    return id;
}

// Several entries may claim one StartupWMClass: the one whose ID is the class itself wins, then
// one shown in menus, then the first (as for X11 windows).
const DesktopAppInfo* byStartupWMClass(const QList<DesktopAppInfo>& apps, const QString& cls) {
    const DesktopAppInfo* shown = nullptr;
    const DesktopAppInfo* any = nullptr;
    for (const DesktopAppInfo& app : apps) {
        if (app.startupWMClass != cls)
            continue;
        if (app.id == cls)
            return &app;
        if (!shown && app.shown)
            shown = &app;
        if (!any)
            any = &app;
    }
    return shown ? shown : any;
}

// Shown entries first: a hidden helper entry should not claim a window that differs from a
// visible application only in case.
const DesktopAppInfo* byFoldedId(const QList<DesktopAppInfo>& apps, const QString& id) {
    const DesktopAppInfo* any = nullptr;
    for (const DesktopAppInfo& app : apps) {
        if (app.id.compare(id, Qt::CaseInsensitive) != 0)
            continue;
        if (app.shown)
            return &app;
        if (!any)
            any = &app;
    }
    return any;
}

} // namespace

std::optional<QString> matchWaylandAppId(const QString& rawAppId, const QList<DesktopAppInfo>& apps) {
    const QString appId = withoutDesktopSuffix(rawAppId);
    if (appId.isEmpty())
        return std::nullopt;
    for (const DesktopAppInfo& app : apps)
        if (app.id == appId)
            return app.id;
    if (const DesktopAppInfo* app = byStartupWMClass(apps, appId))
        return app->id;
    if (const DesktopAppInfo* app = byFoldedId(apps, appId))
        return app->id;
    return std::nullopt;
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
    for (const QString& id : std::as_const(exact)) {
        const std::optional<QString> match = matchWaylandAppId(id, known);
        if (match && guarded.contains(*match))
            rules.hide.insert(id);
    }
    // Any other id goes to the case-folded lookup, whose pick depends only on the lower case.
    for (const DesktopAppInfo& app : known) {
        const QString lower = app.id.toLower();
        const DesktopAppInfo* pick = byFoldedId(known, lower);
        if (pick && guarded.contains(pick->id))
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
