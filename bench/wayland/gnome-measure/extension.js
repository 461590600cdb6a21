// For the benchmark only. For every window: microseconds from the shell's window-created to
// minimised, and whether mutter ever showed it ('shown': the window became visible on the stage;
// a window minimised before that is never composited, so no frame of it reaches the output).
// And the time the shell spends in other extensions' 'focus' handlers at each focus change: this
// extension is enabled first, so its own handler runs before theirs and its after-handler after.
// And every time a window was minimised, for the time from a screen cast's start to the hide.
const {Gio, GLib} = imports.gi;

const MEASURE_INTERFACE = `<node><interface name="org.example.VelmoraBench">
  <method name="Results"><arg type="s" direction="in" name="appId"/><arg type="a(bbx)" direction="out"/></method>
  <method name="Focus"><arg type="s" direction="in" name="appId"/><arg type="b" direction="out"/></method>
  <method name="FocusCosts"><arg type="ax" direction="out"/></method>
  <method name="Minimised"><arg type="s" direction="in" name="appId"/><arg type="ax" direction="out"/></method>
</interface></node>`;

function init() {
    let exported = null;
    let created = null;
    const windows = [];  // {appId, t0, minimisedAt, shown}
    const focusCosts = [];  // µs spent between our first and our last 'focus' handler
    let focusStart = 0;
    const minimisations = [];  // {appId, at}

    const impl = {
        // One entry per window of the app: minimised at all, ever shown, µs to minimised (-1: never).
        Results(appId) {
            return windows.filter(w => w.appId === appId).map(w =>
                [w.minimisedAt !== null, w.shown, w.minimisedAt === null ? -1 : w.minimisedAt - w.t0]);
        },
        // Activates the first window of the app, as a click on it would.
        Focus(appId) {
            const win = global.get_window_actors().map(a => a.meta_window).find(w => w && w.get_wm_class() === appId);
            if (!win)
                return false;
            win.activate(global.get_current_time());
            return global.display.focus_window === win;
        },
        FocusCosts() {
            return focusCosts.splice(0);
        },
        // Every time (GLib.get_monotonic_time, µs) a window of the app was minimised, oldest first.
        Minimised(appId) {
            return minimisations.filter(m => m.appId === appId).map(m => m.at);
        },
    };

    return {
        enable() {
            exported = Gio.DBusExportedObject.wrapJSObject(MEASURE_INTERFACE, impl);
            exported.export(Gio.DBus.session, '/org/example/VelmoraBench');
            created = global.display.connect('window-created', (d, win) => {
                const entry = {appId: win.get_wm_class() || '', t0: GLib.get_monotonic_time(), minimisedAt: null, shown: false};
                if (win.minimized)
                    entry.minimisedAt = entry.t0;
                // A Wayland window's app id arrives after window-created.
                win.connect('notify::wm-class', () => { entry.appId = win.get_wm_class() || entry.appId; });
                win.connect('notify::minimized', () => {
                    if (win.minimized)
                        minimisations.push({appId: win.get_wm_class() || '', at: GLib.get_monotonic_time()});
                    if (win.minimized && entry.minimisedAt === null)
                        entry.minimisedAt = GLib.get_monotonic_time();
                });
                win.connect('shown', () => { entry.shown = true; });
                win.connect('focus', () => { focusStart = GLib.get_monotonic_time(); });
                win.connect_after('focus', () => {
                    if (focusStart)
                        focusCosts.push(GLib.get_monotonic_time() - focusStart);
                    focusStart = 0;
                });
                windows.push(entry);
            });
        },
        disable() {
            global.display.disconnect(created);
            exported.unexport();
        },
    };
}
