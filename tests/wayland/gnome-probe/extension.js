// For the tests only: every window's app id and minimised state, and a task-bar-like activation.
const {Gio, GLib} = imports.gi;

const PROBE_INTERFACE = `<node><interface name="org.example.VelmoraProbe">
  <method name="Windows"><arg type="a(sb)" direction="out"/></method>
  <method name="Focus"><arg type="s" direction="out"/></method>
  <method name="Activate"><arg type="s" direction="in"/><arg type="ab" direction="out"/></method>
</interface></node>`;

function windows() {
    return global.get_window_actors().map(a => a.meta_window).filter(w => w && !w.is_override_redirect());
}

const impl = {
    Windows() {
        return windows().map(w => [w.get_wm_class() || '', w.minimized]);
    },
    Focus() {
        const w = global.display.focus_window;
        return w ? w.get_wm_class() || '?' : '';
    },
    // Gives the minimised state of each right after, in the same turn.
    Activate(appId) {
        return windows().filter(w => w.get_wm_class() === appId).map(w => {
            w.activate(global.display.get_current_time_roundtrip());
            return w.minimized;
        });
    },
};

function init() {
    let exported = null;
    return {
        enable() {
            exported = Gio.DBusExportedObject.wrapJSObject(PROBE_INTERFACE, impl);
            exported.export(Gio.DBus.session, '/org/example/VelmoraProbe');
        },
        disable() {
            exported.unexport();
        },
    };
}
