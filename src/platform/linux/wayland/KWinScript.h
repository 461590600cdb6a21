#pragma once

#include "desktopfile/WaylandAppIdMatcher.h"

#include <QByteArray>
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
QByteArray kwinAgentScript(const KWinReportTarget& target, const QString& generation, bool guardEnabled,
                           const AgentRules& rules);

// A script that minimises the windows with these keys once, then reports "done".
QByteArray kwinHideScript(const KWinReportTarget& target, const QString& generation, const QStringList& keys);

// A value as a JavaScript literal that no input can break out of.
QByteArray javaScriptLiteral(const QString& value);
