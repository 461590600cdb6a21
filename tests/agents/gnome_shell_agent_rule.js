// Runs the GNOME Shell agent outside the shell, in the shell's own JavaScript engine (gjs), on
// the cases it is given: for each, a fresh agent with the policy Velmora would send, and one
// new window; prints whether the agent minimised it, for the legacy and the module format.
//   gjs -m gnome_shell_agent_rule.js <legacy folder> <module agent.js> <cases.json>
// cases.json: [{name, hide, keep, folded, appId, class}]
import GLibReal from 'gi://GLib';

const [legacyDir, moduleFile, casesFile] = ARGV;
const decoder = new TextDecoder();
const cases = JSON.parse(decoder.decode(GLibReal.file_get_contents(casesFile)[1]));

// What the shell and GLib give the agent, reduced to what it touches for one window. The tracker
// cannot place the window, so the agent names it as the window names itself: a Wayland window
// by its app id (the shell's wm_class for it), an X window by its class.
globalThis.log = () => {};
const VELMORA = ':1.7';
const KEY = '0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef';
function stubs() {
    const display = {
        handlers: {},
        connect(signal, handler) { this.handlers[signal] = handler; return 1; },
        disconnect() {},
        focus_window: null,
        get_tab_list() { return []; },
    };
    const exported = {impl: null};
    const Gio = {
        DBusExportedObject: {wrapJSObject(xml, impl) { exported.impl = impl; return {export() {}, unexport() {}}; }},
        DBus: {session: {emit_signal() {}}},
        BusNameWatcherFlags: {NONE: 0},
        bus_watch_name_on_connection(connection, name, flags, appeared) { appeared(connection, name, VELMORA); return 1; },
        bus_unwatch_name() {},
        BusNameOwnerFlags: {NONE: 0},
        bus_own_name_on_connection: () => 1,
        bus_unown_name() {},
        // Velmora's key file, read at once.
        File: {new_for_path: () => ({
            load_contents_async(cancellable, done) { done(this, null); },
            load_contents_finish: () => [true, new TextEncoder().encode(KEY)],
        })},
    };
    const GLib = {
        PRIORITY_DEFAULT: 0, SOURCE_REMOVE: false,
        Variant: function Variant(type, value) { this.value = value && value[0]; },
        get_real_time: () => 1,
        idle_add: () => 1, timeout_add: () => 1, source_remove() {},
        get_user_runtime_dir: () => '/run/user/0',
        uuid_string_random: GLibReal.uuid_string_random,
        compute_hmac_for_string: GLibReal.compute_hmac_for_string,
        ChecksumType: GLibReal.ChecksumType,
    };
    const Meta = {WindowType: {NORMAL: 0, DIALOG: 3, MODAL_DIALOG: 4, UTILITY: 5, DOCK: 1}};
    const Shell = {WindowTracker: {get_default: () => ({get_window_app: () => null})}};
    const global = {display, get_window_actors: () => [], backend: null};
    return {Gio, GLib, Meta, Shell, global, display, exported};
}

function minimises(makeAgent, c) {
    const s = stubs();
    const agent = makeAgent(s.Gio, s.GLib, s.Meta, s.Shell, s.global, {});
    agent.enable();
    // Velmora proves itself as it does in the shell, then sends its policy.
    let nonce = null;
    s.exported.impl.ChallengeAsync([], {get_sender: () => VELMORA, return_value(v) { nonce = v.value; }});
    s.exported.impl.ProveAsync([GLibReal.compute_hmac_for_string(GLibReal.ChecksumType.SHA256,
        new TextEncoder().encode(KEY), `velmora-shell-agent\n${nonce}\n${VELMORA}`, -1)],
    {get_sender: () => VELMORA, return_value() {}, return_dbus_error(name, text) { throw new Error(text); }});
    s.exported.impl.SetPolicyAsync([true, c.hide, c.keep, c.folded, false],
        {get_sender: () => VELMORA, return_value() {}, return_dbus_error(name, text) { throw new Error(text); }});
    const win = {
        minimized: false,
        minimize() { this.minimized = true; },
        get_window_type: () => s.Meta.WindowType.NORMAL,
        is_override_redirect: () => false,
        get_compositor_private: () => null,
        connect: () => 1,
        disconnect() {},
        get_id: () => 1,
        get_pid: () => 42,
        get_gtk_application_id: () => null,
        get_wm_class: () => c.appId || c.class || null,
    };
    s.display.handlers['window-created'](s.display, win);
    agent.disable();
    return win.minimized;
}

imports.searchPath.unshift(legacyDir);
const legacy = imports.agent.makeAgent;
const module = (await import(`file://${moduleFile}`)).makeAgent;
print(JSON.stringify(cases.map(c => ({name: c.name, legacy: minimises(legacy, c), module: minimises(module, c)}))));
