// --- Talking to Velmora ----------------------------------------------------------------------

// Reports go to the connection that signed the last answer, not to whoever holds the name.
function report(event, w) {
  if (!contact.served) return;
  callDBus(contact.served.split("#")[0], PATH, IFACE, "report", contact.served, event,
           w ? keyOf(w) : "", w ? text(w.desktopFileName) : "", w ? text(w.resourceClass) : "",
           w ? text(w.pid) : "", w && w.minimized ? "1" : "0",
           !w ? "" : ordinary(w) ? "ordinary" : "other");
}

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
  callDBus(SERVICE, PATH, IFACE, "policy", contact.version, String(mine), function (answer) {
    var json = signedText(answer, String(mine));
    if (json !== null) answered(json, mine === asked);
    // Not Velmora's (another program answered first): Velmora's own answer to this call is
    // lost, so ask again soon.
    else if (mine === asked) wakeIn(SILENCE_TICK);
  });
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
