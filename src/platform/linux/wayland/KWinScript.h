#pragma once

#include "desktopfile/WaylandAppIdMatcher.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

// Where the scripts report to: our own connection on the session bus.
struct KWinReportTarget {
    QString service;  // our unique bus name
    QString path;
    QString interface;
};

// The agent that runs inside KWin (5.27 and 6): it minimises every window the rules guard when
// it appears, when it is activated and when it is un-minimised, all in the handler of that
// event; and it reports every window and event to the target as
//   report(generation, event, key, appId, resourceClass, pid, minimized, kind)
// all strings, event one of "present", "added", "changed", "activated", "removed", "ready".
// With guardEnabled false it only reports. No window titles leave KWin.
// A minimised window still shows in the task switcher, the task bar and the pager, with a
// thumbnail of its last frame: a guarded window is also taken off all three (only one that was
// on all three) and reported as "concealed"; `concealed` names the windows an earlier agent took
// off, and any of them this one does not guard is put back and reported as "revealed".
QByteArray kwinAgentScript(const KWinReportTarget& target, const QString& generation, bool guardEnabled,
                           const AgentRules& rules, const QSet<QString>& concealed = {});

// A script that minimises the windows with these keys once, then reports "done".
QByteArray kwinHideScript(const KWinReportTarget& target, const QString& generation, const QStringList& keys);

// A script that puts the windows with these keys back into the task switcher, task bar and
// pager (at quit), then reports "done".
QByteArray kwinRevealScript(const KWinReportTarget& target, const QString& generation, const QStringList& keys);

// A value as a JavaScript literal that no input can break out of.
QByteArray javaScriptLiteral(const QString& value);
