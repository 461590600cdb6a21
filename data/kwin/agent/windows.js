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

