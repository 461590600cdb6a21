// --- The rule: is this window guarded now? ---------------------------------------------------

function guardedId(id) {
  if (id.slice(-8) === ".desktop") id = id.slice(0, -8);
  if (!id) return false;
  // Velmora sends every id composed (NFC): a decomposed one is the same id.
  if (typeof id.normalize === "function") id = id.normalize("NFC");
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

