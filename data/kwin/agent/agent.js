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
//
// The script is put together at build time from its parts, one file each, inside one function
// so that nothing leaks into KWin's scope: this file (names and state), signing.js (which
// answers are Velmora's), rule.js (is a window guarded), windows.js (what is done to windows and
// how they are followed), velmora.js (talking to Velmora) and start.js.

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
