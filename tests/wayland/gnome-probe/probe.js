// For the tests only: every window's app id and minimised state, and a task-bar-like activation.
// One body for both extension formats (legacy/, module/): the libraries and the shell's modules
// are handed in.

// A share as the remote-access controller announces one, raised without a screen cast: the
// controller's own handles come only from Mutter's ScreenCast and RemoteDesktop. A GType is
// registered once per shell, however often the probe is enabled.
let ProbeHandle = null;

function makeProbe({Gio, GLib, GObject, Meta, Shell, St}, {Workspace, AltTab, Main, AppMenu}) {
    // The shell's own functions as they were before any other extension (this one is enabled first).
    const originals = {
        'Workspace._isOverviewWindow': [Workspace.Workspace.prototype, '_isOverviewWindow'],
        'GroupCyclerPopup._getWindows': [AltTab.GroupCyclerPopup.prototype, '_getWindows'],
        'display.get_tab_list': [null, 'get_tab_list'],
        'AppMenu._updateWindowsSection': [AppMenu.AppMenu.prototype, '_updateWindowsSection'],
        'AppMenu.open': [AppMenu.AppMenu.prototype, 'open'],
    };
    const saved = {};

    const PROBE_INTERFACE = `<node><interface name="org.example.VelmoraProbe">
      <method name="Windows"><arg type="a(sb)" direction="out"/></method>
      <method name="Focus"><arg type="s" direction="out"/></method>
      <method name="Activate"><arg type="s" direction="in"/><arg type="ab" direction="out"/></method>
      <method name="Lists"><arg type="a(sbb)" direction="out"/></method>
      <method name="Replaced"><arg type="as" direction="out"/></method>
      <method name="StartShare"><arg type="s" direction="in"/><arg type="ab" direction="out"/></method>
      <method name="StopShares"/>
      <method name="Minimise"><arg type="s" direction="in"/></method>
      <method name="Previews"><arg type="s" direction="in"/><arg type="i" direction="out"/></method>
      <method name="Menu"><arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="i" direction="out"/></method>
      <method name="Overview"><arg type="b" direction="in" name="shown"/></method>
      <method name="Switcher"><arg type="s" direction="in" name="binding"/></method>
    </interface></node>`;

    if (!ProbeHandle)
        ProbeHandle = GObject.registerClass(class VelmoraProbeHandle extends Meta.RemoteAccessHandle {});
    const handles = [];
    let switcher = null;
    const menus = new Map();  // app id -> an application menu as the dash makes one

    // The overview's workspaces as they are now (built as it opens).
    function overviewWorkspaces() {
        const display = Main.overview._overview?._controls?._workspacesDisplay;
        const views = display?._workspacesViews ?? [];
        return views.flatMap(v => v._workspaces ?? v._workspacesView?._workspaces ?? []);
    }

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
        // Per window: app id, in the overview, in the window and application switchers (the
        // display's tab list, which Alt+Tab and Alt+` take their windows from).
        Lists() {
            const tabs = global.display.get_tab_list(Meta.TabList.NORMAL_ALL, null);
            return windows().map(w => [w.get_wm_class() || '',
                Workspace.Workspace.prototype._isOverviewWindow.call(null, w), tabs.includes(w)]);
        },
        // The names of the shell functions not as they were when this extension started.
        Replaced() {
            return Object.keys(originals).filter(name => {
                const [owner, key] = originals[name];
                return (owner || global.display)[key] !== saved[name];
            });
        },
        // Raises 'new-handle'; gives the minimised state of each window of appId right after, in
        // the same turn.
        StartShare(appId) {
            const handle = new ProbeHandle();
            handles.push(handle);
            global.backend.get_remote_access_controller().emit('new-handle', handle);
            return windows().filter(w => w.get_wm_class() === appId).map(w => w.minimized);
        },
        StopShares() {
            handles.splice(0).forEach(h => h.emit('stopped'));
        },
        // Minimises every window of appId, as its title bar's button does.
        Minimise(appId) {
            windows().filter(w => w.get_wm_class() === appId).forEach(w => w.minimize());
        },
        // How many previews of appId's windows the open overview shows.
        Previews(appId) {
            return overviewWorkspaces().flatMap(ws => ws._windows ?? [])
                .filter(c => c.metaWindow && c.metaWindow.get_wm_class() === appId).length;
        },
        // The application menu of appId's application, as the dash's right-click makes it (once,
        // and kept): 'make' builds it, 'open' opens it, 'close' closes and drops it. Gives how many
        // windows it lists (-1: no such application).
        Menu(appId, action) {
            let menu = menus.get(appId);
            if (action === 'close') {
                menu?.destroy();
                menus.delete(appId);
                return 0;
            }
            if (!menu) {
                const win = windows().find(w => w.get_wm_class() === appId);
                const app = win && Shell.WindowTracker.get_default().get_window_app(win);
                if (!app)
                    return -1;
                menu = new AppMenu.AppMenu(Main.layoutManager.dummyCursor, St.Side.LEFT, {showSingleWindows: true});
                Main.uiGroup.add_child(menu.actor);
                menu.actor.hide();
                menu.setApp(app);
                menus.set(appId, menu);
            }
            if (action === 'open')
                menu.open(false);
            return menu._windowSection._getMenuItems().length;
        },
        // Opens or closes the overview, as the Activities button does.
        Overview(shown) {
            if (shown)
                Main.overview.show();
            else
                Main.overview.hide();
        },
        // Opens a switcher as its key binding does ('switch-applications': Alt+Tab, application
        // icons; 'switch-windows': a preview of each window), or closes it (''). With no key held
        // it stays open until closed here.
        Switcher(binding) {
            if (switcher) {
                switcher.destroy();
                switcher = null;
            }
            if (!binding)
                return;
            switcher = binding === 'switch-windows' ? new AltTab.WindowSwitcherPopup() : new AltTab.AppSwitcherPopup();
            if (!switcher.show(false, binding, 0)) {
                switcher.destroy();
                switcher = null;
            } else if (switcher._noModsTimeoutId) {
                // Without a key held the switcher would pick a window by itself after a while.
                GLib.source_remove(switcher._noModsTimeoutId);
                switcher._noModsTimeoutId = 0;
            }
        },
        // Gives the minimised state of each right after, in the same turn.
        Activate(appId) {
            return windows().filter(w => w.get_wm_class() === appId).map(w => {
                w.activate(global.display.get_current_time_roundtrip());
                return w.minimized;
            });
        },
    };

    let exported = null;
    return {
        enable() {
            for (const name of Object.keys(originals)) {
                const [owner, key] = originals[name];
                saved[name] = (owner || global.display)[key];
            }
            exported = Gio.DBusExportedObject.wrapJSObject(PROBE_INTERFACE, impl);
            exported.export(Gio.DBus.session, '/org/example/VelmoraProbe');
        },
        disable() {
            exported.unexport();
        },
    };
}
