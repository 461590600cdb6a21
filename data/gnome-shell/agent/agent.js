// Velmora's agent inside GNOME Shell: minimises the windows of guarded applications when they
// appear, are un-minimised or focused, and on request; reports windows and events to Velmora.
// It answers only a Velmora that has proved itself, and never sends window titles. A program
// that monitors the session bus still sees what goes by: the policy (guarded app ids) and every
// report (app ids, process ids and states of windows).
// Shared by the extension for GNOME 43/44 (legacy imports) and 45+ (modules).
//
// Nothing here waits: the owner of Velmora's name is watched (not asked for at each event), and
// every handler does a fixed amount of work for the one window it is about.
//
// When Velmora goes away without a word (a crash, a kill): windows that are hidden stay hidden,
// since a share may still be running; Velmora's policy stays in force for a grace period, so a
// Velmora started again within it takes over without a gap; after it, nothing is hidden again
// and everything the agent changed in the shell is put back. On a clean quit Velmora calls
// Release and that happens at once.
//
// Velmora is believed only once it has proved itself (contact.js).
//
// The agent is made of small parts, one file each, put together here and assembled into one
// agent.js for each extension format at build time: the rule (rule.js), the windows and their
// hiding (windows.js), the shell's window lists (window-lists.js), shares (shares.js), banners
// (banners.js), Velmora on the bus (contact.js, service.js) and the shell functions replaced
// while enabled (patches.js).

var AGENT_INTERFACE = `<node>
  <interface name="com.orrinvale.Velmora.ShellAgent">
    <method name="SetPolicy">
      <arg type="b" direction="in" name="enabled"/>
      <arg type="as" direction="in" name="hide"/>
      <arg type="as" direction="in" name="keep"/>
      <arg type="as" direction="in" name="folded"/>
      <arg type="b" direction="in" name="guardWhenSharing"/>
    </method>
    <method name="Challenge"><arg type="s" direction="out" name="nonce"/></method>
    <method name="Prove"><arg type="s" direction="in" name="proof"/></method>
    <method name="SetGrace"><arg type="u" direction="in" name="milliseconds"/></method>
    <method name="Release"/>
    <method name="Hide"><arg type="as" direction="in" name="keys"/></method>
    <method name="ListWindows"><arg type="a(sssbb)" direction="out" name="windows"/></method>
    <method name="SetBannerHold"><arg type="b" direction="in" name="on"/></method>
    <signal name="WindowEvent">
      <arg type="s" name="event"/><arg type="s" name="key"/><arg type="s" name="appId"/>
      <arg type="s" name="pid"/><arg type="b" name="minimized"/><arg type="b" name="ordinary"/>
    </signal>
    <signal name="ShareEvent">
      <arg type="s" name="event"/><arg type="s" name="shareId"/>
    </signal>
  </interface>
</node>`;

var AGENT_PATH = '/com/orrinvale/Velmora/ShellAgent';
var OWNER_NAME = 'com.orrinvale.Velmora';
// Owned (on the shell's connection) while the agent is enabled, so Velmora learns that it is
// there, or gone, from the bus.
var AGENT_NAME = 'com.orrinvale.Velmora.ShellAgent';
var DEFAULT_GRACE_MS = 30000;
// Where Velmora keeps the key it proves itself with (a folder only this user may open).
var KEY_FILE = 'velmora-shell-agent/key';

// shellUi: the shell's own modules the agent changes while enabled (any may be missing on a
// shell version that lacks it): {Main, Workspace, WorkspaceThumbnail, AltTab, AppMenu}.
function makeAgent(Gio, GLib, Meta, Shell, global, shellUi = {}) {
    const patches = new ShellPatches();
    const rule = new GuardRule(Meta);
    let contact = null;
    let lists = null;
    const windows = new GuardedWindows({
        Shell, global, shellUi, rule,
        onEvent: (event, win) => contact.emit('WindowEvent', '(ssssbb)', [event, ...windows.describe(win)]),
        onRenamed: win => lists.refreshPreviews(win),
        onForgotten: win => lists.forget(win),
    });
    lists = new WindowLists({global, shellUi, patches, windows, rule});
    const banners = new BannerHold({GLib, shellUi, patches, rule});

    // A change of policy is the one time every window is looked at.
    function policyChanged() {
        windows.enforceAll();
        lists.refreshAll();
    }
    // Velmora's policy stops; hidden windows stay as they are.
    function letGo() {
        contact.stopGrace();
        rule.clear();
        banners.held = false;
        lists.refreshAll();
    }

    const reportShare = (event, id) => contact.emit('ShareEvent', '(ss)', [event, id]);
    const shares = new Shares({
        GLib, global,
        onStarted: id => {
            // Velmora's answer would come after the cast's first frames: the Guard goes on here,
            // in this turn, and Velmora follows when it hears of the share.
            if (rule.policy.guardWhenSharing && !rule.policy.enabled) {
                rule.policy.enabled = true;
                policyChanged();
            }
            reportShare('started', id);
        },
        // Whether the Guard goes off again is Velmora's to decide: it knows who turned it on.
        onStopped: id => reportShare('stopped', id),
    });
    contact = new VelmoraContact({
        Gio, GLib,
        isGuarding: () => rule.enabled,
        // A Velmora started (again) lists the windows and sends its policy itself; it hears of
        // the shares already on.
        onProved: () => shares.ids().forEach(id => reportShare('started', id)),
        onAway: letGo,
    });

    let exported = null;
    let nameId = 0;
    return {
        enable() {
            exported = Gio.DBusExportedObject.wrapJSObject(AGENT_INTERFACE,
                makeAgentService({GLib, agent: {policyChanged, letGo}, contact, rule, windows, banners}));
            exported.export(Gio.DBus.session, AGENT_PATH);
            windows.enable();
            lists.enable();
            banners.enable();
            shares.enable();
            contact.enable();
            nameId = Gio.bus_own_name_on_connection(Gio.DBus.session, AGENT_NAME, Gio.BusNameOwnerFlags.NONE,
                null, null);
        },
        disable() {
            if (nameId) {
                Gio.bus_unown_name(nameId);
                nameId = 0;
            }
            contact.disable();
            shares.disable();
            letGo();
            patches.restore();
            lists.disable();
            windows.disable();
            if (exported) {
                exported.unexport();
                exported = null;
            }
        },
    };
}
