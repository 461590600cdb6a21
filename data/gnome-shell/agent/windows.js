// --- The shell's windows: followed, named, and hidden when guarded ---------------------------
// Every handler does a fixed amount of work for the one window it is about; what happens to a
// window is told to the agent through onEvent(event, win).
class GuardedWindows {
    constructor({Shell, global, shellUi, rule, onEvent, onRenamed, onForgotten}) {
        this._tracker = Shell.WindowTracker.get_default();
        this._global = global;
        this._shellUi = shellUi;
        this._rule = rule;
        this._onEvent = onEvent;
        this._onRenamed = onRenamed;      // a window named anew: its previews may change
        this._onForgotten = onForgotten;  // a window gone
        this._signals = new Map();        // MetaWindow -> signal ids
        this._appIds = new Map();         // MetaWindow -> app id, until it names itself anew
        this._displaySignals = [];
    }

    enable() {
        const display = this._global.display;
        this._displaySignals = [
            display.connect('window-created', (d, win) => {
                this.track(win);
                this.enforce(win);
                this._onEvent('added', win);
            }),
            // A window that was never announced (the extension started after it) still reports
            // its activation through its own 'focus'.
            display.connect('notify::focus-window', () => {
                const win = display.focus_window;
                if (!win || this._signals.has(win))
                    return;
                this.track(win);
                this.enforce(win);
                this._onEvent('activated', win);
            }),
        ];
        this.all().forEach(w => { this.track(w); this.enforce(w); });
    }

    disable() {
        this._displaySignals.forEach(id => this._global.display.disconnect(id));
        this._displaySignals = [];
        Array.from(this._signals.keys()).forEach(w => this.untrack(w));
    }

    all() {
        return this._global.get_window_actors().map(a => a.meta_window).filter(w => w && !w.is_override_redirect());
    }

    isTracked(win) {
        return this._signals.has(win);
    }

    // A window's app id, looked up once and again only when the window names itself anew.
    appIdOf(win) {
        let id = this._appIds.get(win);
        if (id === undefined) {
            id = this._lookUpAppId(win);
            if (this._signals.has(win))
                this._appIds.set(win, id);
        }
        return id;
    }

    _lookUpAppId(win) {
        const app = this._tracker.get_window_app(win);
        let id = app ? app.get_id() || '' : '';
        // Windows the tracker could not place get a made-up "window:N" app: use their class.
        if (!id || id.startsWith('window:'))
            id = win.get_gtk_application_id() || win.get_wm_class() || '';
        return id.endsWith('.desktop') ? id.slice(0, -8) : id;
    }

    isGuarded(win) {
        return this._rule.guards(win, this.appIdOf(win));
    }

    // Minimised without the shell's minimise animation: during it the window's content would
    // be on screen, frame after frame, for anyone watching a share.
    hide(win) {
        const actor = win.get_compositor_private();
        const Main = this._shellUi.Main;
        if (actor && Main && Main.wm && typeof Main.wm.skipNextEffect === 'function')
            Main.wm.skipNextEffect(actor);
        win.minimize();
    }

    enforce(win) {
        if (!win.minimized && this.isGuarded(win))
            this.hide(win);
    }

    // After a change of policy, the one time every window is looked at.
    enforceAll() {
        this.all().forEach(w => this.enforce(w));
    }

    // The windows Velmora names by key, minimised once.
    hideKeys(keys) {
        const wanted = new Set(keys);
        this.all().forEach(w => { if (wanted.has(String(w.get_id())) && !w.minimized) this.hide(w); });
    }

    // What Velmora is told of a window (never its title).
    describe(win) {
        return [String(win.get_id()), this.appIdOf(win), String(win.get_pid()), win.minimized, this._rule.isOrdinary(win)];
    }

    track(win) {
        if (this._signals.has(win))
            return;
        const renamed = () => {
            this._appIds.delete(win);
            // A window named anew may belong to a guarded application now.
            this.enforce(win);
            this._onRenamed(win);
            this._onEvent('changed', win);
        };
        this._signals.set(win, [
            // A Wayland window's app id arrives after it was created.
            win.connect('notify::wm-class', renamed),
            win.connect('notify::gtk-application-id', renamed),
            // By the time it is shown the tracker has placed it: looked up again.
            win.connect('shown', renamed),
            win.connect('notify::minimized', () => { this.enforce(win); this._onEvent('changed', win); }),
            win.connect('focus', () => { this.enforce(win); this._onEvent('activated', win); }),
            win.connect('unmanaged', () => { this.untrack(win); this._onEvent('removed', win); }),
        ]);
    }

    untrack(win) {
        const ids = this._signals.get(win);
        if (!ids)
            return;
        ids.forEach(id => win.disconnect(id));
        this._signals.delete(win);
        this._appIds.delete(win);
        this._onForgotten(win);
    }
}
