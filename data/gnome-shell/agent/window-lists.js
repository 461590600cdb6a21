// --- The shell's window lists ----------------------------------------------------------------
// Guarded windows leave them while the Guard holds: the overview, the workspace thumbnails, the
// window and application switchers (Alt+Tab, Alt+`), which all take their windows from the
// display's tab list, and the window lists of the applications' menus.
class WindowLists {
    constructor({global, shellUi, patches, windows, rule}) {
        this._global = global;
        this._shellUi = shellUi;
        this._patches = patches;
        this._windows = windows;
        this._rule = rule;
        // Overview Workspace -> {held: Set of MetaWindows, destroyId}
        this._workspaces = new Map();
    }

    _hidden(win) {
        return !!win && this._windows.isTracked(win) && this._windows.isGuarded(win);
    }

    enable() {
        const self = this;
        const ui = this._shellUi;
        const metaWindowOf = w => {
            if (!w) return null;
            if (typeof w.get_meta_window === 'function') return w.get_meta_window();
            return w.meta_window || w;
        };
        const keep = original => function (...args) {
            if (self._hidden(metaWindowOf(args[0])))
                return false;
            return original.apply(this, args);
        };
        const W = ui.Workspace && ui.Workspace.Workspace;
        this._patches.wrap(W && W.prototype, '_isOverviewWindow', original => function (...args) {
            const win = metaWindowOf(args[0]);
            const entry = self._noteWorkspace(this);
            if (self._hidden(win)) {
                if (entry)
                    entry.held.add(win);
                return false;
            }
            return original.apply(this, args);
        }, 'Workspace._isOverviewWindow');
        const T = ui.WorkspaceThumbnail && ui.WorkspaceThumbnail.WorkspaceThumbnail;
        this._patches.wrap(T && T.prototype, '_isOverviewWindow', keep, 'WorkspaceThumbnail._isOverviewWindow');
        const visible = w => !self._hidden(w);
        this._patches.wrap(this._global.display, 'get_tab_list', original => function (...args) {
            return original.apply(this, args).filter(visible);
        }, 'display.get_tab_list');
        // Cycling through one application's windows takes them from the application itself.
        const G = ui.AltTab && ui.AltTab.GroupCyclerPopup;
        this._patches.wrap(G && G.prototype, '_getWindows', original => function (...args) {
            return original.apply(this, args).filter(visible);
        }, 'GroupCyclerPopup._getWindows');
        // An application's menu (the dash's right-click menu, the top bar's) lists its windows
        // by title, taken from the application itself: it is shown the application without its
        // guarded windows, and the list is made afresh as the menu opens (it is built once and
        // kept, and the Guard may have changed since).
        const M = ui.AppMenu && ui.AppMenu.AppMenu;
        const listed = this._patches.wrap(M && M.prototype, '_updateWindowsSection', original => function (...args) {
            const app = this._app;
            if (!app || !self._rule.enabled)
                return original.apply(this, args);
            this._app = new Proxy(app, {
                get(target, key) {
                    if (key === 'get_windows')
                        return () => target.get_windows().filter(visible);
                    const value = target[key];
                    return typeof value === 'function' ? value.bind(target) : value;
                },
            });
            try {
                return original.apply(this, args);
            } finally {
                this._app = app;
            }
        }, 'AppMenu._updateWindowsSection');
        if (listed) {
            this._patches.wrap(M.prototype, 'open', original => function (...args) {
                if (this._app)
                    this._updateWindowsSection();
                return original.apply(this, args);
            }, 'AppMenu.open');
        }
    }

    disable() {
        this._workspaces.forEach(({destroyId}, workspace) => workspace.disconnect(destroyId));
        this._workspaces.clear();
    }

    // The overview's workspaces build a window's preview only when the window is added: one that
    // becomes guarded while the overview shows it loses its preview here, and one withheld gets
    // its preview once it is no longer guarded. Each workspace is known from its own asking
    // about its windows (see enable); only previews we took or withheld are put back.
    _noteWorkspace(workspace) {
        if (!workspace || typeof workspace._doAddWindow !== 'function' || typeof workspace._doRemoveWindow !== 'function')
            return null;
        let entry = this._workspaces.get(workspace);
        if (!entry) {
            entry = {held: new Set(), destroyId: workspace.connect('destroy', () => this._workspaces.delete(workspace))};
            this._workspaces.set(workspace, entry);
        }
        return entry;
    }

    refreshPreviews(win) {
        const guarded = this._hidden(win);
        this._workspaces.forEach(({held}, workspace) => {
            try {
                const shown = Array.isArray(workspace._windows) && workspace._windows.some(c => c.metaWindow === win);
                if (guarded && shown) {
                    workspace._doRemoveWindow(win);
                    held.add(win);
                } else if (!guarded && held.delete(win) && !shown && win.get_compositor_private()) {
                    WindowLists._addPreview(workspace, win);
                }
            } catch (e) {
                log(`Velmora: cannot update the overview's previews: ${e.message}`);
            }
        });
    }

    static _addPreview(workspace, win) {
        // The workspace follows each window's skip-taskbar with a handler it connects as the
        // window is added: the earlier one goes, so that it is not doubled.
        const signals = workspace._skipTaskbarSignals;
        if (signals instanceof Map && signals.has(win)) {
            win.disconnect(signals.get(win));
            signals.delete(win);
        }
        workspace._doAddWindow(win);
    }

    // After a change of policy, the one time every window is looked at.
    refreshAll() {
        const all = new Set(this._windows.all());
        this._workspaces.forEach(({held}) => held.forEach(w => all.add(w)));
        all.forEach(w => this.refreshPreviews(w));
    }

    forget(win) {
        this._workspaces.forEach(({held}) => held.delete(win));
    }
}
