#pragma once

// What KWin gives a script, reduced to what the agent touches: the workspace and its windows
// (properties and signals), callDBus (recorded; the test answers the open policy call), a
// QTimer the test fires, and a clock the test sets.
inline constexpr const char* fakeKWinGlobals = R"JS(
var clock = 1000000;
Date.now = function () { return clock; };
function Signal() { this.handlers = []; }
Signal.prototype.connect = function (f) { this.handlers.push(f); };
Signal.prototype.fire = function (a) { this.handlers.forEach(function (f) { f(a); }); };
var calls = [];
var policyCalls = [];
function callDBus(service, path, iface, method) {
  var args = Array.prototype.slice.call(arguments, 4);
  var callback = args.length && typeof args[args.length - 1] === "function" ? args.pop() : null;
  calls.push({service: service, path: path, method: method, args: args});
  if (method === "policy") policyCalls.push({seen: args[0], nonce: args[1], callback: callback});
  if (method === "NameHasOwner" && callback) callback(velmoraOnBus);
}
var velmoraOnBus = true;
function reports(event) {
  return calls.filter(function (c) { return c.method === "report" && (!event || c.args[1] === event); });
}
var timers = [];
function QTimer() { this.interval = 0; this.singleShot = false; this.active = false; this.timeout = new Signal(); timers.push(this); }
QTimer.prototype.start = function () { this.active = true; };
QTimer.prototype.stop = function () { this.active = false; };
function tick(ms) {
  clock += ms;
  timers.forEach(function (t) { if (t.active) { if (t.singleShot) t.active = false; t.timeout.fire(); } });
}
function makeWindow(id, appId, minimized) {
  var w = {internalId: "{" + id + "}", desktopFileName: appId, resourceClass: "", pid: 42, normalWindow: true,
           dialog: false, utility: false, skipSwitcher: false, skipTaskbar: false, skipPager: false, opacity: 1,
           minimizedChanged: new Signal(), desktopFileNameChanged: new Signal(), _min: !!minimized};
  Object.defineProperty(w, "minimized", {get: function () { return this._min; },
    set: function (v) { if (this._min !== v) { this._min = v; this.minimizedChanged.fire(); } }});
  return w;
}
var existing = [];
var workspace = {};
)JS";

// KWin 6 names; `added` and `activated` are the signals a test fires.
inline constexpr const char* fakeKWin6 = R"JS(
workspace.windowList = function () { return existing; };
workspace.windowAdded = new Signal(); workspace.windowActivated = new Signal(); workspace.windowRemoved = new Signal();
var added = workspace.windowAdded, activated = workspace.windowActivated;
)JS";

// KWin 5.27 names.
inline constexpr const char* fakeKWin527 = R"JS(
workspace.clientList = function () { return existing; };
workspace.clientAdded = new Signal(); workspace.clientActivated = new Signal(); workspace.clientRemoved = new Signal();
var added = workspace.clientAdded, activated = workspace.clientActivated;
)JS";
