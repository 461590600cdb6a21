// --- Starting: every window KWin has is followed, and Velmora is asked at once ---------------
api.added.connect(added);
api.activated.connect(activated);
api.removed.connect(removed);
api.windows().forEach(function (w) { track(w); });
wakeIn(SILENCE_TICK);
ask();
