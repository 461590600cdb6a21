#pragma once

#include "desktopfile/DesktopAppInfo.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

// The id a window under a Wayland compositor names its application by: a Wayland window's app
// id; an X window without one names it by its WM_CLASS class.
QString waylandWindowAppId(const QString& appId, const QString& windowClass);

// The desktop file ID of the application a Wayland window belongs to, from its app id (or, for
// an X window under a Wayland compositor, its WM_CLASS class). Weighed as Wayland shells do:
// the id as a desktop file ID, then the entries' StartupWMClass, then the id as a desktop file
// ID ignoring case; canonically equivalent ids are the same (see sameDesktopId). Flatpak and
// snap applications need nothing special: a Flatpak's app id is its exported file ID, a snap's
// is "<snap>_<app>", its exported file's name. A trailing ".desktop" is ignored. An id no
// installed entry claims matches nothing. Where the deciding lookup fits several entries (a
// StartupWMClass several claim, IDs differing only in case), all of them are given, the
// likeliest first, so a window that may be a guarded application's is treated as one.
QStringList matchWaylandAppIdCandidates(const QString& appId, const QList<DesktopAppInfo>& apps);
// The likeliest of them, or nothing.
std::optional<QString> matchWaylandAppId(const QString& appId, const QList<DesktopAppInfo>& apps);

// The same decision for a fixed guarded list, reduced to three lookups an agent inside the
// compositor can make in the same turn that a window appears, without the installed entries:
//   guarded(id) = hide contains id || (!keep contains id && folded contains lower(id))
// (after a trailing ".desktop" is dropped and the id is put in NFC, the canonical form of
// desktop IDs; lower() writes every sigma as a medial one, so that every JavaScript engine gives
// the same). Exactly the ids for which matchWaylandAppIdCandidates
// gives a guarded application, or which are themselves a guarded ID.
struct AgentRules {
    QSet<QString> hide;    // exact ids (file IDs and StartupWMClass values) that are guarded
    QSet<QString> keep;    // exact ids that are not guarded although a case-folded one is
    QSet<QString> folded;  // lower-cased file IDs that are guarded
    friend bool operator==(const AgentRules&, const AgentRules&) = default;
};
AgentRules agentRules(const QStringList& guardedIds, const QList<DesktopAppInfo>& apps);
bool agentRulesGuard(const AgentRules& rules, const QString& appId);
