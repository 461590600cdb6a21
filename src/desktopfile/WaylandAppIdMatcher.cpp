#include "desktopfile/WaylandAppIdMatcher.h"

#include "desktopfile/MatchLog.h"
#include "platform/GuardPolicy.h"

#include <QSet>

#include <algorithm>

namespace {

// The id as it is compared: without a trailing ".desktop", in the canonical form of desktop IDs
// (a decomposed "ä" is the same letter as a composed one).
QString comparedForm(QString id) {
    if (id.endsWith(QLatin1String(".desktop")))
        id.chop(8);
    return canonicalDesktopId(id);
}

// Lower case as both agents' engines give it: JavaScript's toLowerCase() alone also writes a
// final sigma where a word ends (SpiderMonkey does, Qt's engine does not), so every sigma is
// written one way.
QString agentLower(const QString& id) { return id.toLower().replace(QChar(0x03C2), QChar(0x03C3)); }

// Several entries may claim one StartupWMClass: all of them fit, the one whose ID is the class
// itself first, then those shown in menus, then the rest (as for X11 windows).
QStringList byStartupWMClass(const QList<DesktopAppInfo>& apps, const QString& cls) {
    QStringList exact, shown, rest;
    for (const DesktopAppInfo& app : apps) {
        if (!sameDesktopId(app.startupWMClass, cls))
            continue;
        (sameDesktopId(app.id, cls) ? exact : app.shown ? shown : rest).append(app.id);
    }
    return exact + shown + rest;
}

// Entries whose IDs differ only in case all fit, shown ones first: a hidden helper entry should
// not be the likeliest for a window that differs from a visible application only in case.
QStringList byFoldedId(const QList<DesktopAppInfo>& apps, const QString& id) {
    QStringList shown, rest;
    for (const DesktopAppInfo& app : apps)
        if (canonicalDesktopId(app.id).compare(id, Qt::CaseInsensitive) == 0)
            (app.shown ? shown : rest).append(app.id);
    return shown + rest;
}

}  // namespace

QString waylandWindowAppId(const QString& appId, const QString& windowClass) {
    return appId.isEmpty() ? windowClass : appId;
}

QStringList matchWaylandAppIdCandidates(const QString& rawAppId, const QList<DesktopAppInfo>& apps) {
    const QString appId = comparedForm(rawAppId);
    if (appId.isEmpty())
        return {};
    QStringList ids;
    const char* reason = "its desktop file ID";
    for (const DesktopAppInfo& app : apps)
        if (sameDesktopId(app.id, appId)) {
            ids = {app.id};
            break;
        }
    if (ids.isEmpty()) {
        ids = byStartupWMClass(apps, appId);
        reason = "its StartupWMClass";
    }
    if (ids.isEmpty()) {
        ids = byFoldedId(apps, appId);
        reason = ids.isEmpty() ? "no installed entry claims it" : "its desktop file ID, ignoring case";
    }
    logMatchDecision(QStringLiteral("w|") + appId, ids, reason, QStringLiteral("window of app id \"%1\"").arg(appId));
    return ids;
}

std::optional<QString> matchWaylandAppId(const QString& appId, const QList<DesktopAppInfo>& apps) {
    const QStringList ids = matchWaylandAppIdCandidates(appId, apps);
    return ids.isEmpty() ? std::nullopt : std::optional<QString>(ids.first());
}

// Every lookup below is a hash lookup in sets built in one pass over the entries, so a long list
// and many installed applications cost time in proportion to their sizes (the agent gets the
// rules whenever the Guard or its list changes, on the main thread). Every id in the rules is in
// the canonical form, the form the agents put a window's id in before they look it up.
AgentRules agentRules(const QStringList& guardedIds, const QList<DesktopAppInfo>& apps) {
    const GuardPolicy policy(true, guardedIds);
    QSet<QString> ids;
    ids.reserve(apps.size() + guardedIds.size());
    for (const DesktopAppInfo& app : apps)
        ids.insert(canonicalDesktopId(app.id));
    // A guarded ID no installed entry has (the application was removed) still names its
    // windows by their app id: it counts as an entry of that ID with no class.
    QStringList removed;
    for (const QString& guardedId : guardedIds)
        if (const QString id = canonicalDesktopId(guardedId); !id.isEmpty() && !ids.contains(id)) {
            ids.insert(id);
            removed.append(id);
        }

    QSet<QString> exact;           // the ids an exact lookup settles
    QSet<QString> guardedClasses;  // StartupWMClass values a guarded entry claims
    QSet<QString> guardedFolds;    // case-folded IDs of guarded entries
    exact.reserve(ids.size() + apps.size());
    guardedFolds.reserve(guardedIds.size());
    const auto add = [&](const QString& id, const QString& startupWMClass) {
        exact.insert(id);
        if (!startupWMClass.isEmpty())
            exact.insert(startupWMClass);
        if (policy.guards(id)) {
            guardedFolds.insert(id.toCaseFolded());
            if (!startupWMClass.isEmpty())
                guardedClasses.insert(startupWMClass);
        }
    };
    for (const DesktopAppInfo& app : apps)
        add(canonicalDesktopId(app.id), canonicalDesktopId(app.startupWMClass));
    for (const QString& id : std::as_const(removed))
        add(id, QString());

    AgentRules rules;
    // An installed ID is its own application; any other exact id is a StartupWMClass, whose
    // claimants all fit (as matchWaylandAppIdCandidates decides).
    for (const QString& id : std::as_const(exact))
        if (ids.contains(id) ? policy.guards(id) : guardedClasses.contains(id))
            rules.hide.insert(id);
    // Any other id goes to the case-folded lookup, whose candidates depend only on the lower case.
    // (Folded as the ID itself: lower case may change a letter's fold, as for a capital I with
    // a dot, whose lower case is two letters.)
    for (const QString& id : std::as_const(ids))
        if (guardedFolds.contains(id.toCaseFolded()))
            rules.folded.insert(agentLower(id));
    for (const QString& id : std::as_const(exact))
        if (!rules.hide.contains(id) && rules.folded.contains(agentLower(id)))
            rules.keep.insert(id);
    return rules;
}

bool agentRulesGuard(const AgentRules& rules, const QString& rawAppId) {
    const QString appId = comparedForm(rawAppId);
    if (appId.isEmpty())
        return false;
    if (rules.hide.contains(appId))
        return true;
    if (rules.keep.contains(appId))
        return false;
    return rules.folded.contains(agentLower(appId));
}
