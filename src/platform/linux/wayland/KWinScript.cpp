#include "platform/linux/wayland/KWinScript.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// JSON is a JavaScript literal except that engines before ES2019 reject raw U+2028/U+2029
// inside strings; escape them too.
QByteArray jsonLiteral(const QJsonValue& value) {
    QJsonArray wrapper{value};
    QByteArray json = QJsonDocument(wrapper).toJson(QJsonDocument::Compact);
    json = json.mid(1, json.size() - 2);
    json.replace("\xE2\x80\xA8", "\\u2028");
    json.replace("\xE2\x80\xA9", "\\u2029");
    return json;
}

QJsonObject lookup(const QSet<QString>& ids) {
    QStringList sorted(ids.cbegin(), ids.cend());
    sorted.sort();  // the same rules give the same script
    QJsonObject object;
    for (const QString& id : sorted)
        object.insert(id, true);
    return object;
}

QByteArray targetLiteral(const KWinReportTarget& target, const QString& generation) {
    return jsonLiteral(QJsonObject{{QStringLiteral("service"), target.service},
                                   {QStringLiteral("path"), target.path},
                                   {QStringLiteral("iface"), target.interface},
                                   {QStringLiteral("generation"), generation}});
}

// Shared by both scripts: the window list and the report call.
const char* commonPart = R"JS(
var ws = workspace;
function windows() { return ws.windowList ? ws.windowList() : ws.clientList(); }
function text(v) { return v === undefined || v === null ? "" : String(v); }
function report(event, w) {
  callDBus(target.service, target.path, target.iface, "report", target.generation, event,
           w ? text(w.internalId) : "", w ? text(w.desktopFileName) : "", w ? text(w.resourceClass) : "",
           w ? text(w.pid) : "", w && w.minimized ? "1" : "0",
           !w ? "" : (w.normalWindow || w.dialog || w.utility) ? "ordinary" : "other");
}
)JS";

} // namespace

QByteArray javaScriptLiteral(const QString& value) { return jsonLiteral(value); }

QByteArray kwinAgentScript(const KWinReportTarget& target, const QString& generation, bool guardEnabled,
                           const AgentRules& rules, const QSet<QString>& concealed) {
    QByteArray script = "(function () {\n\"use strict\";\nvar target = " + targetLiteral(target, generation)
                        + ";\nvar guardEnabled = " + (guardEnabled ? "true" : "false")
                        + ";\nvar hide = " + jsonLiteral(lookup(rules.hide))
                        + ";\nvar keep = " + jsonLiteral(lookup(rules.keep))
                        + ";\nvar folded = " + jsonLiteral(lookup(rules.folded))
                        + ";\nvar concealed = " + jsonLiteral(lookup(concealed)) + ";\n" + commonPart;
    script += R"JS(
function has(table, id) { return Object.prototype.hasOwnProperty.call(table, id); }
function guardedId(id) {
  if (id.length > 8 && id.slice(-8) === ".desktop") id = id.slice(0, -8);
  if (!id) return false;
  if (has(hide, id)) return true;
  if (has(keep, id)) return false;
  return has(folded, id.toLowerCase());
}
// A Wayland window names its application by its app id; an X window by its class.
function guarded(w) {
  if (!guardEnabled || !(w.normalWindow || w.dialog || w.utility)) return false;
  var id = text(w.desktopFileName);
  return id ? guardedId(id) : guardedId(text(w.resourceClass));
}
// Off the task switcher, task bar and pager while guarded, so no thumbnail of its last frame
// shows there; a window that keeps itself off any of them is left as it is.
function conceal(w) {
  var key = text(w.internalId);
  if (has(concealed, key)) return;
  if (w.skipSwitcher || w.skipTaskbar || w.skipPager) return;
  concealed[key] = true;
  w.skipSwitcher = true; w.skipTaskbar = true; w.skipPager = true;
  report("concealed", w);
}
function reveal(w) {
  var key = text(w.internalId);
  if (!has(concealed, key)) return;
  delete concealed[key];
  w.skipSwitcher = false; w.skipTaskbar = false; w.skipPager = false;
  report("revealed", w);
}
function enforce(w) {
  if (!guarded(w)) { reveal(w); return; }
  if (!w.minimized) w.minimized = true;
  conceal(w);
}
var tracked = {};
function track(w) {
  var key = text(w.internalId);
  if (tracked[key]) return false;
  tracked[key] = true;
  // Un-minimised by anyone (a task bar, the client itself): minimised again in the same turn.
  w.minimizedChanged.connect(function () { enforce(w); report("changed", w); });
  // A Wayland client may set its app id after the window exists.
  if (w.desktopFileNameChanged)
    w.desktopFileNameChanged.connect(function () { enforce(w); report("changed", w); });
  return true;
}
function added(w) {
  if (!w || !track(w)) return;
  enforce(w);
  report("added", w);
}
// A new window can be activated before it is announced as added.
function activated(w) {
  if (!w) return;
  added(w);
  enforce(w);
  report("activated", w);
}
function removed(w) {
  if (!w) return;
  delete tracked[text(w.internalId)];
  delete concealed[text(w.internalId)];
  report("removed", w);
}
(ws.windowAdded || ws.clientAdded).connect(added);
(ws.windowActivated || ws.clientActivated).connect(activated);
(ws.windowRemoved || ws.clientRemoved).connect(removed);
windows().forEach(function (w) { track(w); enforce(w); report("present", w); });
report("ready", null);
})();
)JS";
    return script;
}

namespace {

// A one-off script over the windows whose keys are given, reporting "done" to the program.
QByteArray keyedScript(const KWinReportTarget& target, const QString& generation, const QStringList& keys,
                       const char* body) {
    QJsonObject wanted;
    for (const QString& key : keys)
        wanted.insert(key, true);
    return "(function () {\n\"use strict\";\nvar target = " + targetLiteral(target, generation)
           + ";\nvar keys = " + jsonLiteral(wanted) + ";\n" + commonPart + body
           + "report(\"done\", null);\n})();\n";
}

} // namespace

QByteArray kwinRevealScript(const KWinReportTarget& target, const QString& generation, const QStringList& keys) {
    return keyedScript(target, generation, keys, R"JS(
windows().forEach(function (w) {
  if (!Object.prototype.hasOwnProperty.call(keys, text(w.internalId))) return;
  w.skipSwitcher = false; w.skipTaskbar = false; w.skipPager = false;
});
)JS");
}

QByteArray kwinHideScript(const KWinReportTarget& target, const QString& generation, const QStringList& keys) {
    return keyedScript(target, generation, keys, R"JS(
windows().forEach(function (w) {
  if (Object.prototype.hasOwnProperty.call(keys, text(w.internalId))) w.minimized = true;
});
)JS");
}
