// Velmora's agent inside GNOME Shell: minimises the windows of guarded applications when they
// appear, are un-minimised or focused, and on request; reports windows and events to Velmora.
// It answers only the process that owns com.orrinvale.Velmora and never sends window titles.
// Shared by the extension for GNOME 43/44 (legacy imports) and 45+ (modules).

var AGENT_INTERFACE = `<node>
  <interface name="com.orrinvale.Velmora.ShellAgent">
    <method name="SetPolicy">
      <arg type="b" direction="in" name="enabled"/>
      <arg type="as" direction="in" name="hide"/>
      <arg type="as" direction="in" name="keep"/>
      <arg type="as" direction="in" name="folded"/>
    </method>
    <method name="Hide"><arg type="as" direction="in" name="keys"/></method>
    <method name="ListWindows"><arg type="a(sssbb)" direction="out" name="windows"/></method>
    <signal name="WindowEvent">
      <arg type="s" name="event"/><arg type="s" name="key"/><arg type="s" name="appId"/>
      <arg type="s" name="pid"/><arg type="b" name="minimized"/><arg type="b" name="ordinary"/>
    </signal>
  </interface>
</node>`;

var AGENT_PATH = '/com/orrinvale/Velmora/ShellAgent';
var OWNER_NAME = 'com.orrinvale.Velmora';

function makeAgent(Gio, GLib, Meta, Shell, global) {
    const tracker = Shell.WindowTracker.get_default();
    let policy = {enabled: false, hide: new Set(), keep: new Set(), folded: new Set()};
    let exported = null;
    let displaySignals = [];
    const windowSignals = new Map();  // MetaWindow -> signal ids

    function ownerOfName() {
        try {
            const reply = Gio.DBus.session.call_sync('org.freedesktop.DBus', '/org/freedesktop/DBus',
                'org.freedesktop.DBus', 'GetNameOwner', new GLib.Variant('(s)', [OWNER_NAME]),
                new GLib.VariantType('(s)'), Gio.DBusCallFlags.NONE, 500, null);
            return reply.deepUnpack()[0];
        } catch (e) {
            return null;
        }
    }

    function appIdOf(win) {
        const app = tracker.get_window_app(win);
        let id = app ? app.get_id() || '' : '';
        // Windows the tracker could not place get a made-up "window:N" app: use their class.
        if (!id || id.startsWith('window:'))
            id = win.get_gtk_application_id() || win.get_wm_class() || '';
        return id.endsWith('.desktop') ? id.slice(0, -8) : id;
    }

    function isOrdinary(win) {
        const t = win.get_window_type();
        return !win.is_override_redirect() && (t === Meta.WindowType.NORMAL || t === Meta.WindowType.DIALOG ||
            t === Meta.WindowType.MODAL_DIALOG || t === Meta.WindowType.UTILITY);
    }

    function guardedId(id) {
        if (!id) return false;
        if (policy.hide.has(id)) return true;
        if (policy.keep.has(id)) return false;
        return policy.folded.has(id.toLowerCase());
    }

    function enforce(win) {
        if (policy.enabled && !win.minimized && isOrdinary(win) && guardedId(appIdOf(win)))
            win.minimize();
    }

    function report(event, win) {
        const owner = ownerOfName();
        if (!owner)
            return;
        const args = win
            ? [event, String(win.get_id()), appIdOf(win), String(win.get_pid()), win.minimized, isOrdinary(win)]
            : [event, '', '', '', false, false];
        // To Velmora alone: other programs on the bus do not see which windows exist.
        Gio.DBus.session.emit_signal(owner, AGENT_PATH, 'com.orrinvale.Velmora.ShellAgent', 'WindowEvent',
            new GLib.Variant('(ssssbb)', args));
    }

    function windows() {
        return global.get_window_actors().map(a => a.meta_window).filter(w => w && !w.is_override_redirect());
    }

    function track(win) {
        if (windowSignals.has(win))
            return;
        const ids = [
            // A Wayland window's app id arrives after it was created.
            win.connect('notify::wm-class', () => { enforce(win); report('changed', win); }),
            win.connect('notify::gtk-application-id', () => { enforce(win); report('changed', win); }),
            win.connect('shown', () => { enforce(win); report('changed', win); }),
            win.connect('notify::minimized', () => { enforce(win); report('changed', win); }),
            win.connect('focus', () => { enforce(win); report('activated', win); }),
            win.connect('unmanaged', () => { untrack(win); report('removed', win); }),
        ];
        windowSignals.set(win, ids);
    }

    function untrack(win) {
        const ids = windowSignals.get(win);
        if (!ids)
            return;
        ids.forEach(id => win.disconnect(id));
        windowSignals.delete(win);
    }

    // Methods answer only Velmora.
    function fromVelmora(invocation) {
        if (invocation.get_sender() === ownerOfName())
            return true;
        invocation.return_dbus_error('org.freedesktop.DBus.Error.AccessDenied', 'Only Velmora may ask');
        return false;
    }

    const impl = {
        SetPolicyAsync(params, invocation) {
            if (!fromVelmora(invocation))
                return;
            const [enabled, hide, keep, folded] = params;
            policy = {enabled, hide: new Set(hide), keep: new Set(keep), folded: new Set(folded)};
            windows().forEach(enforce);
            invocation.return_value(null);
        },
        HideAsync(params, invocation) {
            if (!fromVelmora(invocation))
                return;
            const keys = new Set(params[0]);
            windows().forEach(w => { if (keys.has(String(w.get_id())) && !w.minimized) w.minimize(); });
            invocation.return_value(null);
        },
        ListWindowsAsync(params, invocation) {
            if (!fromVelmora(invocation))
                return;
            const list = windows().map(w => [String(w.get_id()), appIdOf(w), String(w.get_pid()), w.minimized, isOrdinary(w)]);
            invocation.return_value(new GLib.Variant('(a(sssbb))', [list]));
        },
    };

    return {
        enable() {
            exported = Gio.DBusExportedObject.wrapJSObject(AGENT_INTERFACE, impl);
            exported.export(Gio.DBus.session, AGENT_PATH);
            const display = global.display;
            displaySignals = [
                display.connect('window-created', (d, win) => {
                    track(win);
                    enforce(win);
                    report('added', win);
                }),
                // A window that was never announced (the extension started after it) still
                // reports its activation through its own 'focus'.
                display.connect('notify::focus-window', () => {
                    const win = display.focus_window;
                    if (!win || windowSignals.has(win))
                        return;
                    track(win);
                    enforce(win);
                    report('activated', win);
                }),
            ];
            windows().forEach(w => { track(w); enforce(w); });
            report('ready', null);
        },
        disable() {
            displaySignals.forEach(id => global.display.disconnect(id));
            displaySignals = [];
            Array.from(windowSignals.keys()).forEach(untrack);
            policy = {enabled: false, hide: new Set(), keep: new Set(), folded: new Set()};
            if (exported) {
                exported.unexport();
                exported = null;
            }
        },
    };
}
