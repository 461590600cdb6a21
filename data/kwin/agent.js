// Velmora's agent inside KWin (5.27 and 6). One fixed script for as long as KWin runs: it is
// loaded once, and the policy reaches it as the answer to a call it keeps open to Velmora
// (Velmora answers when the policy changes, and at least every few seconds otherwise), so no
// script is ever reloaded for a change.
//
// It minimises every window the policy guards in the handler of the event that shows it (added,
// activated, un-minimised, app id set), without letting the minimise effect show its content,
// takes such windows off the task switcher, task bar and pager, and reports windows and events
// to Velmora; never a window title.
//
// When Velmora goes silent (quit, crash, killed): windows that are hidden stay hidden, since a
// share may still be running; after the grace period of the policy nothing is hidden again and
// every flag this script set is put back. A Velmora that answers again takes over where the
// last one left off. On a clean quit Velmora sends "release": the flags go back at once.
(function () {
"use strict";

var SERVICE = "com.orrinvale.Velmora";
var PATH = "/com/orrinvale/Velmora/KWinAgent";
var IFACE = "com.orrinvale.Velmora.KWinAgent";
// Until Velmora says otherwise: guard nothing, and how long to wait for it.
var SILENCE_TICK = 1000;  // how often to ask again while Velmora does not answer

// KWin 6 names first, then 5.27's.
var ws = workspace;
var api = {
  windows: function () { return ws.windowList ? ws.windowList() : ws.clientList(); },
  added: ws.windowAdded || ws.clientAdded,
  activated: ws.windowActivated || ws.clientActivated,
  removed: ws.windowRemoved || ws.clientRemoved
};

// The policy: what to hide, as Velmora last sent it.
var policy = {enabled: false, hide: {}, keep: {}, folded: {}, beat: 5000, grace: 30000};

var contact = {
  served: "",       // the Velmora run we report to ("" before the first answer)
  version: "",      // the last policy version we were sent
  lastAnswer: 0,    // Date.now() of the last answer
  lapsed: false,    // silent past the grace period: nothing is hidden again
  released: false   // Velmora quit cleanly
};

var tracked = {};    // key -> window, for every window we follow
var concealed = {};  // key -> true: windows we took off the switcher, task bar and pager
var faded = {};      // key -> the opacity a window had before we made it transparent

function text(v) { return v === undefined || v === null ? "" : String(v); }
function keyOf(w) { return text(w.internalId); }
function has(table, id) { return Object.prototype.hasOwnProperty.call(table, id); }
function ordinary(w) { return !!(w.normalWindow || w.dialog || w.utility); }
function lookup(list) {
  var table = {};
  (list || []).forEach(function (id) { table[id] = true; });
  return table;
}

function report(event, w) {
  if (!contact.served) return;
  callDBus(SERVICE, PATH, IFACE, "report", contact.served, event,
           w ? keyOf(w) : "", w ? text(w.desktopFileName) : "", w ? text(w.resourceClass) : "",
           w ? text(w.pid) : "", w && w.minimized ? "1" : "0",
           !w ? "" : ordinary(w) ? "ordinary" : "other");
}

// --- The rule: is this window guarded now? ---------------------------------------------------

function guardedId(id) {
  if (id.slice(-8) === ".desktop") id = id.slice(0, -8);
  if (!id) return false;
  if (has(policy.hide, id)) return true;
  if (has(policy.keep, id)) return false;
  // Every sigma written one way: engines differ on a final one.
  return has(policy.folded, id.toLowerCase().replace(/\u03c2/g, "\u03c3"));
}
// A Wayland window names its application by its app id; an X window by its class.
function guarded(w) {
  if (!policy.enabled || contact.lapsed || contact.released || !ordinary(w)) return false;
  var id = text(w.desktopFileName);
  return id ? guardedId(id) : guardedId(text(w.resourceClass));
}

// --- What the script does to a window ----------------------------------------------------------

// Off the task switcher, task bar and pager while guarded, so no thumbnail of its last frame
// shows there; a window that keeps itself off any of them is left as it is.
function conceal(w) {
  var key = keyOf(w);
  if (has(concealed, key) || w.skipSwitcher || w.skipTaskbar || w.skipPager) return;
  concealed[key] = true;
  w.skipSwitcher = true; w.skipTaskbar = true; w.skipPager = true;
}
function reveal(w) {
  var key = keyOf(w);
  if (!has(concealed, key)) return;
  delete concealed[key];
  w.skipSwitcher = false; w.skipTaskbar = false; w.skipPager = false;
}
// KWin's minimise effect would show the window's content while it shrinks: a guarded window is
// made fully transparent before it is minimised, and gets its opacity back once it is no longer
// guarded.
function fade(w) {
  var key = keyOf(w);
  if (has(faded, key) || typeof w.opacity !== "number") return;
  faded[key] = w.opacity;
  w.opacity = 0;
}
function unfade(w) {
  var key = keyOf(w);
  if (!has(faded, key)) return;
  w.opacity = faded[key];
  delete faded[key];
}
function revealAll() {
  Object.keys(tracked).forEach(function (key) { reveal(tracked[key]); unfade(tracked[key]); });
  concealed = {};
  faded = {};
}
// Hidden stays hidden: a window no longer guarded only gets its flags back.
function enforce(w) {
  if (!guarded(w)) { reveal(w); unfade(w); return; }
  if (!w.minimized) { fade(w); w.minimized = true; }
  conceal(w);
}

// --- Following windows ---------------------------------------------------------------------

function track(w) {
  var key = keyOf(w);
  if (has(tracked, key)) return false;
  tracked[key] = w;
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
  var key = keyOf(w);
  delete tracked[key];
  delete concealed[key];
  delete faded[key];
  report("removed", w);
}

// --- Talking to Velmora ----------------------------------------------------------------------

var timer = typeof QTimer === "function" ? new QTimer() : null;
function wakeIn(ms) {
  if (!timer) return;
  timer.stop();
  timer.interval = ms;
  timer.start();
}

// Only the answer to the newest call asks again, so calls never multiply.
var asked = 0;
function ask() {
  var mine = ++asked;
  callDBus(SERVICE, PATH, IFACE, "policy", contact.version, function (json) { answered(json, mine === asked); });
}
// Asks only when Velmora's name has an owner: a call to no one would be logged by KWin as an
// error at every try.
function askIfThere() {
  callDBus("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner", SERVICE,
           function (owned) { if (owned) ask(); });
}

function answered(json, newest) {
  var message;
  try { message = JSON.parse(text(json)); } catch (e) { message = null; }
  if (!message || typeof message !== "object") return;
  contact.lastAnswer = Date.now();
  var newcomer = text(message.client) !== contact.served;
  var wasIdle = contact.lapsed || contact.released;
  contact.served = text(message.client);
  contact.lapsed = false;
  contact.released = !!message.release;
  var changed = newcomer || wasIdle || contact.released || text(message.version) !== contact.version;
  contact.version = text(message.version);
  if (message.policy) {
    var p = message.policy;
    policy = {enabled: !!p.enabled, hide: lookup(p.hide), keep: lookup(p.keep), folded: lookup(p.folded),
              beat: Number(p.beat) || policy.beat, grace: Number(p.grace) || policy.grace};
  }
  // A policy change is the one time every window is looked at again.
  if (changed) Object.keys(tracked).forEach(function (key) { enforce(tracked[key]); });
  (message.hide || []).forEach(function (key) {
    if (has(tracked, key) && !tracked[key].minimized) tracked[key].minimized = true;
  });
  if (newcomer) {
    Object.keys(tracked).forEach(function (key) { report("present", tracked[key]); });
    report("ready", null);
  }
  if (contact.released) {
    report("released", null);
    // Velmora is on its way out; look for the next one now and then.
    if (newest) wakeIn(2 * SILENCE_TICK);
    return;
  }
  if (!newest) return;
  // Velmora answers within a beat; past that (and a margin), ask again.
  wakeIn(policy.beat + 2 * SILENCE_TICK);
  ask();
}

// No answer in time: ask again; silent past the grace period, stop hiding and put back every
// flag we set. Hidden windows are not shown again.
function silence() {
  if (!contact.released && !contact.lapsed && contact.lastAnswer
      && Date.now() - contact.lastAnswer > policy.grace) {
    contact.lapsed = true;
    revealAll();
  }
  wakeIn(contact.released || contact.lapsed ? 2 * SILENCE_TICK : SILENCE_TICK);
  askIfThere();
}
if (timer) {
  timer.singleShot = true;
  timer.timeout.connect(silence);
}

api.added.connect(added);
api.activated.connect(activated);
api.removed.connect(removed);
api.windows().forEach(function (w) { track(w); });
wakeIn(SILENCE_TICK);
ask();
})();
