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
// Owning com.orrinvale.Velmora proves nothing: any program of the session may take the name
// while Velmora is away. Its owner is believed once it has signed a challenge of ours with the
// key Velmora keeps in its private runtime folder (Challenge, then Prove); until then, and for
// anyone else, it is as if Velmora were away.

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
var DEFAULT_GRACE_MS = 30000;
// Where Velmora keeps the key it proves itself with (a folder only this user may open).
var KEY_FILE = 'velmora-shell-agent/key';

// shellUi: the shell's own modules the agent changes while enabled (any may be missing on a
// shell version that lacks it): {Main, Workspace, WorkspaceThumbnail, AltTab, AppMenu}.
function makeAgent(Gio, GLib, Meta, Shell, global, shellUi = {}) {
    const tracker = Shell.WindowTracker.get_default();

    // --- The policy: what Velmora asked for -------------------------------------------------
    function noPolicy() {
        return {enabled: false, hide: new Set(), keep: new Set(), folded: new Set(), guardWhenSharing: false};
    }
    let policy = noPolicy();
    // Velmora's setting: while the policy is enabled, banners of guarded sources are not shown.
    let bannersHeld = false;

    // --- Velmora: who it is now, and what happens when it goes ------------------------------
    const contact = {
        owner: null,        // unique bus name of com.orrinvale.Velmora's owner, kept by a watch
        trusted: null,      // that owner, once it proved to be Velmora
        challenge: null,    // {sender, nonce}: the challenge handed out last
        proving: null,      // the sender whose proof is being checked
        watchId: 0,
        graceMs: DEFAULT_GRACE_MS,
        graceTimer: 0,      // running while Velmora is away and its policy still holds
    };

    // --- Shell functions the agent replaces while enabled -----------------------------------
    // wrap() keeps the original so that restoreShell() puts each one back on disable; a
    // function this shell version does not have is logged and left alone.
    const wrapped = [];
    function wrap(owner, name, makeReplacement, label) {
        if (!owner || typeof owner[name] !== 'function') {
            log(`Velmora: ${label || name} not found in this GNOME Shell; left as it is`);
            return false;
        }
        const original = owner[name];
        owner[name] = makeReplacement(original);
        wrapped.push({owner, name, original});
        return true;
    }
    function restoreShell() {
        while (wrapped.length > 0) {
            const {owner, name, original} = wrapped.pop();
            // A function found on the prototype was shadowed on the object: removing ours shows
            // it again.
            if (Object.getPrototypeOf(owner) && Object.getPrototypeOf(owner)[name] === original)
                delete owner[name];
            else
                owner[name] = original;
        }
    }

    let exported = null;
    let displaySignals = [];

    // --- Screen casts and recordings, as the shell's remote-access controller starts them ------
    // Each gets an id unique across restarts of the shell, so Velmora never mixes up the casts
    // of two runs.
    const shares = {
        controller: null,
        newHandleId: 0,
        handles: new Map(),   // handle -> {id, stoppedId}
        counter: 0,
        run: String(GLib.get_real_time()),
    };

    function shareStarted(handle) {
        if (shares.handles.has(handle))
            return;
        const id = `${shares.run}-${++shares.counter}`;
        const stoppedId = handle.connect('stopped', () => shareStopped(handle));
        shares.handles.set(handle, {id, stoppedId});
        // Velmora's answer would come after the cast's first frames: the Guard goes on here,
        // in this turn, and Velmora follows when it hears of the share.
        if (policy.guardWhenSharing && !policy.enabled) {
            policy.enabled = true;
            windows().forEach(enforce);
            refreshAllPreviews();
        }
        reportShare('started', id);
    }

    function shareStopped(handle) {
        const entry = shares.handles.get(handle);
        if (!entry)
            return;
        handle.disconnect(entry.stoppedId);
        shares.handles.delete(handle);
        // Whether the Guard goes off again is Velmora's to decide: it knows who turned it on.
        reportShare('stopped', entry.id);
    }

    function watchShares() {
        const backend = global.backend;
        const controller = backend && typeof backend.get_remote_access_controller === 'function'
            ? backend.get_remote_access_controller() : null;
        if (!controller) {
            log('Velmora: this GNOME Shell has no remote-access controller; shares are not seen here');
            return;
        }
        shares.controller = controller;
        shares.newHandleId = controller.connect('new-handle', (c, handle) => shareStarted(handle));
    }

    function unwatchShares() {
        shares.handles.forEach((entry, handle) => handle.disconnect(entry.stoppedId));
        shares.handles.clear();
        if (shares.controller) {
            shares.controller.disconnect(shares.newHandleId);
            shares.controller = null;
            shares.newHandleId = 0;
        }
    }

    function reportShare(event, id) {
        if (!contact.trusted)
            return;
        try {
            Gio.DBus.session.emit_signal(contact.trusted, AGENT_PATH, 'com.orrinvale.Velmora.ShellAgent',
                'ShareEvent', new GLib.Variant('(ss)', [event, id]));
        } catch (e) {
            log(`Velmora: cannot report a share to Velmora: ${e.message}`);
        }
    }
    const windowSignals = new Map();  // MetaWindow -> signal ids

    // A window's app id, looked up once and again only when the window names itself anew.
    const appIds = new Map();  // MetaWindow -> app id
    function appIdOf(win) {
        let id = appIds.get(win);
        if (id === undefined) {
            id = lookUpAppId(win);
            if (windowSignals.has(win))
                appIds.set(win, id);
        }
        return id;
    }

    function lookUpAppId(win) {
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
        // Every sigma written one way, as Velmora writes the folded ids: engines differ on a
        // final one.
        return policy.folded.has(id.toLowerCase().replace(/\u03c2/g, '\u03c3'));
    }

    function isGuarded(win) {
        return policy.enabled && isOrdinary(win) && guardedId(appIdOf(win));
    }

    // Minimised without the shell's minimise animation: during it the window's content would
    // be on screen, frame after frame, for anyone watching a share.
    function hide(win) {
        const actor = win.get_compositor_private();
        if (actor && shellUi.Main && shellUi.Main.wm && typeof shellUi.Main.wm.skipNextEffect === 'function')
            shellUi.Main.wm.skipNextEffect(actor);
        win.minimize();
    }

    function enforce(win) {
        if (!win.minimized && isGuarded(win))
            hide(win);
    }

    // Guarded windows leave the shell's window lists while the Guard holds: the overview, the
    // workspace thumbnails, and the window and application switchers (Alt+Tab, Alt+`), which
    // all take their windows from the display's tab list.
    function metaWindowOf(w) {
        if (!w) return null;
        if (typeof w.get_meta_window === 'function') return w.get_meta_window();
        return w.meta_window || w;
    }
    function leaveWindowLists() {
        const keep = original => function (...args) {
            const win = metaWindowOf(args[0]);
            if (win && windowSignals.has(win) && isGuarded(win))
                return false;
            return original.apply(this, args);
        };
        const W = shellUi.Workspace && shellUi.Workspace.Workspace;
        wrap(W && W.prototype, '_isOverviewWindow', original => function (...args) {
            const win = metaWindowOf(args[0]);
            const entry = noteWorkspace(this);
            if (win && windowSignals.has(win) && isGuarded(win)) {
                if (entry)
                    entry.held.add(win);
                return false;
            }
            return original.apply(this, args);
        }, 'Workspace._isOverviewWindow');
        const T = shellUi.WorkspaceThumbnail && shellUi.WorkspaceThumbnail.WorkspaceThumbnail;
        wrap(T && T.prototype, '_isOverviewWindow', keep, 'WorkspaceThumbnail._isOverviewWindow');
        const visible = w => !(windowSignals.has(w) && isGuarded(w));
        wrap(global.display, 'get_tab_list', original => function (...args) {
            return original.apply(this, args).filter(visible);
        }, 'display.get_tab_list');
        // Cycling through one application's windows takes them from the application itself.
        const G = shellUi.AltTab && shellUi.AltTab.GroupCyclerPopup;
        wrap(G && G.prototype, '_getWindows', original => function (...args) {
            return original.apply(this, args).filter(visible);
        }, 'GroupCyclerPopup._getWindows');
        // An application's menu (the dash's right-click menu, the top bar's) lists its windows by
        // title, taken from the application itself: it is shown the application without its
        // guarded windows, and the list is made afresh as the menu opens (it is built once and
        // kept, and the Guard may have changed since).
        const M = shellUi.AppMenu && shellUi.AppMenu.AppMenu;
        const listed = wrap(M && M.prototype, '_updateWindowsSection', original => function (...args) {
            const app = this._app;
            if (!app || !policy.enabled)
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
            wrap(M.prototype, 'open', original => function (...args) {
                if (this._app)
                    this._updateWindowsSection();
                return original.apply(this, args);
            }, 'AppMenu.open');
        }
    }

    // The overview's workspaces build a window's preview only when the window is added: one that
    // becomes guarded while the overview shows it loses its preview here, and one withheld gets
    // its preview once it is no longer guarded. Each workspace is known from its own asking
    // about its windows (see leaveWindowLists); only previews we took or withheld are put back.
    const workspaces = new Map();  // overview Workspace -> {held: Set of MetaWindows, destroyId}
    function noteWorkspace(workspace) {
        if (!workspace || typeof workspace._doAddWindow !== 'function' || typeof workspace._doRemoveWindow !== 'function')
            return null;
        let entry = workspaces.get(workspace);
        if (!entry) {
            entry = {held: new Set(), destroyId: workspace.connect('destroy', () => workspaces.delete(workspace))};
            workspaces.set(workspace, entry);
        }
        return entry;
    }
    function refreshPreviews(win) {
        const guarded = windowSignals.has(win) && isGuarded(win);
        workspaces.forEach(({held}, workspace) => {
            try {
                const shown = Array.isArray(workspace._windows) && workspace._windows.some(c => c.metaWindow === win);
                if (guarded && shown) {
                    workspace._doRemoveWindow(win);
                    held.add(win);
                } else if (!guarded && held.delete(win) && !shown && win.get_compositor_private()) {
                    addPreview(workspace, win);
                }
            } catch (e) {
                log(`Velmora: cannot update the overview's previews: ${e.message}`);
            }
        });
    }
    function addPreview(workspace, win) {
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
    function refreshAllPreviews() {
        const all = new Set(windows());
        workspaces.forEach(({held}) => held.forEach(w => all.add(w)));
        all.forEach(refreshPreviews);
    }
    function forgetWorkspaces() {
        workspaces.forEach(({destroyId}, workspace) => workspace.disconnect(destroyId));
        workspaces.clear();
    }

    // A guarded application's banner is not shown while the Guard holds; the notification stays
    // with its source, so it is in the message list as any other. The source's app is the shell's
    // own answer (desktop-entry hint, then the sending process), held to the same rules as windows.
    function sourceAppId(source) {
        const app = source && source.app;
        const id = app && typeof app.get_id === 'function' ? app.get_id() || '' : '';
        return id.endsWith('.desktop') ? id.slice(0, -8) : id;
    }
    function bannerHeld(notification) {
        try {
            return bannersHeld && policy.enabled && guardedId(sourceAppId(notification && notification.source));
        } catch (e) {
            log(`Velmora: cannot tell a banner's application: ${e.message}`);
            return false;
        }
    }
    function holdBanners() {
        const tray = shellUi.Main && shellUi.Main.messageTray;
        wrap(tray, '_showNotification', original => function (...args) {
            // Only the queue's head is looked at: a fixed amount of work per banner.
            const queue = this._notificationQueue;
            if (!queue || queue.length === 0 || !bannerHeld(queue[0]))
                return original.apply(this, args);
            queue.shift();
            this.emit('queue-changed');
            // The next one, if any, is weighed by the shell afresh (do-not-disturb, urgency).
            if (queue.length > 0) {
                GLib.idle_add(GLib.PRIORITY_DEFAULT, () => {
                    this._updateState();
                    return GLib.SOURCE_REMOVE;
                });
            }
            return undefined;
        }, 'MessageTray._showNotification');
    }

    function report(event, win) {
        // Nobody to tell while Velmora is away; the name's owner hears only 'ready' until it has
        // proved itself (that is what makes it ask for the challenge).
        if (!(event === 'ready' ? contact.owner : contact.trusted))
            return;
        const args = win
            ? [event, String(win.get_id()), appIdOf(win), String(win.get_pid()), win.minimized, isOrdinary(win)]
            : [event, '', '', '', false, false];
        // Addressed to Velmora alone, though a program that monitors the session bus sees it go by:
        // app ids, process ids and states, never a title.
        try {
            Gio.DBus.session.emit_signal(event === 'ready' ? contact.owner : contact.trusted, AGENT_PATH,
                'com.orrinvale.Velmora.ShellAgent', 'WindowEvent', new GLib.Variant('(ssssbb)', args));
        } catch (e) {
            log(`Velmora: cannot report to Velmora: ${e.message}`);
        }
    }

    function windows() {
        return global.get_window_actors().map(a => a.meta_window).filter(w => w && !w.is_override_redirect());
    }

    function track(win) {
        if (windowSignals.has(win))
            return;
        const ids = [
            // A Wayland window's app id arrives after it was created.
            win.connect('notify::wm-class', () => { appIds.delete(win); renamed(win); }),
            win.connect('notify::gtk-application-id', () => { appIds.delete(win); renamed(win); }),
            // By the time it is shown the tracker has placed it: looked up again.
            win.connect('shown', () => { appIds.delete(win); renamed(win); }),
            win.connect('notify::minimized', () => { enforce(win); report('changed', win); }),
            win.connect('focus', () => { enforce(win); report('activated', win); }),
            win.connect('unmanaged', () => { untrack(win); report('removed', win); }),
        ];
        windowSignals.set(win, ids);
    }

    // A window named anew may belong to a guarded application now.
    function renamed(win) {
        enforce(win);
        refreshPreviews(win);
        report('changed', win);
    }

    function untrack(win) {
        const ids = windowSignals.get(win);
        if (!ids)
            return;
        ids.forEach(id => win.disconnect(id));
        windowSignals.delete(win);
        appIds.delete(win);
        workspaces.forEach(({held}) => held.delete(win));
    }

    // Velmora's policy stops; hidden windows stay as they are.
    function letGo() {
        stopGrace();
        policy = noPolicy();
        bannersHeld = false;
        refreshAllPreviews();
    }

    function stopGrace() {
        if (contact.graceTimer) {
            GLib.source_remove(contact.graceTimer);
            contact.graceTimer = 0;
        }
    }

    function velmoraAppeared(connection, name, owner) {
        contact.owner = owner;
        contact.trusted = null;
        contact.challenge = null;
        contact.proving = null;
        settleWaiting();
        // Told we are here; believed only once it proves to be Velmora (Prove).
        report('ready', null);
    }

    // A Velmora started (again): it lists the windows, sends its policy and hears of the shares
    // already on; a grace period running ends here.
    function velmoraProved(sender) {
        contact.trusted = sender;
        stopGrace();
        shares.handles.forEach(entry => reportShare('started', entry.id));
    }

    // The proof: HMAC-SHA-256, under the key in Velmora's file, of our nonce and the prover's own
    // unique bus name, so a proof seen on the bus is good for no other connection and no other
    // challenge.
    function checkProof(sender, nonce, proof, done) {
        const file = Gio.File.new_for_path(`${GLib.get_user_runtime_dir()}/${KEY_FILE}`);
        file.load_contents_async(null, (f, result) => {
            let key = '';
            try {
                const [, bytes] = f.load_contents_finish(result);
                key = new TextDecoder().decode(bytes).trim();
            } catch (e) {
                log(`Velmora: cannot read Velmora's key: ${e.message}`);
            }
            if (!key) {
                done(false);
                return;
            }
            const expected = GLib.compute_hmac_for_string(GLib.ChecksumType.SHA256,
                new TextEncoder().encode(key), `velmora-shell-agent\n${nonce}\n${sender}`, -1);
            let diff = expected.length ^ String(proof).length;
            for (let i = 0; i < expected.length; i++)
                diff |= expected.charCodeAt(i) ^ String(proof).charCodeAt(i);
            done(diff === 0);
        });
    }

    function velmoraVanished() {
        contact.owner = null;
        contact.trusted = null;
        contact.challenge = null;
        contact.proving = null;
        settleWaiting();
        if (!policy.enabled || contact.graceTimer)
            return;
        contact.graceTimer = GLib.timeout_add(GLib.PRIORITY_DEFAULT, contact.graceMs, () => {
            contact.graceTimer = 0;
            log('Velmora: Velmora went away; its Guard ends here');
            letGo();
            return GLib.SOURCE_REMOVE;
        });
    }

    function deny(invocation) {
        invocation.return_dbus_error('org.freedesktop.DBus.Error.AccessDenied', 'Only Velmora may ask');
    }

    // Methods answer only Velmora, proved. What the name's owner asks while its proof is on the
    // way (it need not wait for it) waits for the proof: a few calls, for a few seconds at most.
    const waitingForProof = [];
    let proofTimer = 0;
    function whenVelmora(invocation, run) {
        const sender = invocation.get_sender();
        if (contact.trusted && sender === contact.trusted && contact.trusted === contact.owner) {
            run();
            return;
        }
        const proving = contact.proving === sender || (contact.challenge && contact.challenge.sender === sender);
        if (!proving || sender !== contact.owner || waitingForProof.length >= 16) {
            deny(invocation);
            return;
        }
        waitingForProof.push({sender, invocation, run});
        if (!proofTimer) {
            proofTimer = GLib.timeout_add(GLib.PRIORITY_DEFAULT, 5000, () => {
                proofTimer = 0;
                waitingForProof.splice(0).forEach(({invocation: waiting}) => deny(waiting));
                return GLib.SOURCE_REMOVE;
            });
        }
    }
    // The proof is settled (or the name changed hands): the calls that waited run, or are refused.
    function settleWaiting() {
        if (proofTimer) {
            GLib.source_remove(proofTimer);
            proofTimer = 0;
        }
        waitingForProof.splice(0).forEach(({sender, invocation, run}) => {
            if (contact.trusted === sender && contact.owner === sender)
                run();
            else
                deny(invocation);
        });
    }

    function fromOwner(invocation) {
        if (contact.owner && invocation.get_sender() === contact.owner)
            return true;
        invocation.return_dbus_error('org.freedesktop.DBus.Error.AccessDenied', 'Only Velmora may ask');
        return false;
    }

    const impl = {
        ChallengeAsync(params, invocation) {
            if (!fromOwner(invocation))
                return;
            contact.challenge = {sender: invocation.get_sender(), nonce: GLib.uuid_string_random()};
            invocation.return_value(new GLib.Variant('(s)', [contact.challenge.nonce]));
        },
        ProveAsync(params, invocation) {
            if (!fromOwner(invocation))
                return;
            const challenge = contact.challenge;
            if (!challenge || challenge.sender !== invocation.get_sender()) {
                invocation.return_dbus_error('org.freedesktop.DBus.Error.AccessDenied', 'No challenge');
                return;
            }
            contact.challenge = null;  // one proof per challenge
            contact.proving = challenge.sender;
            checkProof(challenge.sender, challenge.nonce, params[0], good => {
                if (contact.proving === challenge.sender)
                    contact.proving = null;
                // The name may have changed hands while the key was read.
                if (good && contact.owner === challenge.sender) {
                    velmoraProved(challenge.sender);
                    invocation.return_value(null);
                } else {
                    invocation.return_dbus_error('org.freedesktop.DBus.Error.AccessDenied', 'Not Velmora');
                }
                settleWaiting();
            });
        },
        SetPolicyAsync(params, invocation) {
            whenVelmora(invocation, () => {
                const [enabled, hide, keep, folded, guardWhenSharing] = params;
                policy = {enabled, hide: new Set(hide), keep: new Set(keep), folded: new Set(folded), guardWhenSharing};
                // A change of policy is the one time every window is looked at.
                windows().forEach(enforce);
                refreshAllPreviews();
                invocation.return_value(null);
            });
        },
        SetGraceAsync(params, invocation) {
            whenVelmora(invocation, () => {
                contact.graceMs = Math.max(100, params[0]);
                invocation.return_value(null);
            });
        },
        ReleaseAsync(params, invocation) {
            whenVelmora(invocation, () => {
                letGo();
                invocation.return_value(null);
            });
        },
        HideAsync(params, invocation) {
            whenVelmora(invocation, () => {
                const keys = new Set(params[0]);
                windows().forEach(w => { if (keys.has(String(w.get_id())) && !w.minimized) hide(w); });
                invocation.return_value(null);
            });
        },
        SetBannerHoldAsync(params, invocation) {
            whenVelmora(invocation, () => {
                bannersHeld = params[0];
                invocation.return_value(null);
            });
        },
        ListWindowsAsync(params, invocation) {
            whenVelmora(invocation, () => {
                const list = windows().map(w => [String(w.get_id()), appIdOf(w), String(w.get_pid()), w.minimized, isOrdinary(w)]);
                invocation.return_value(new GLib.Variant('(a(sssbb))', [list]));
            });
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
            leaveWindowLists();
            holdBanners();
            watchShares();
            // Tells us (asynchronously) who Velmora is, now and whenever that changes; its
            // first answer sends 'ready'.
            contact.watchId = Gio.bus_watch_name_on_connection(Gio.DBus.session, OWNER_NAME,
                Gio.BusNameWatcherFlags.NONE, velmoraAppeared, velmoraVanished);
        },
        disable() {
            if (contact.watchId) {
                Gio.bus_unwatch_name(contact.watchId);
                contact.watchId = 0;
            }
            contact.owner = null;
            contact.trusted = null;
            settleWaiting();
            unwatchShares();
            letGo();
            restoreShell();
            forgetWorkspaces();
            displaySignals.forEach(id => global.display.disconnect(id));
            displaySignals = [];
            Array.from(windowSignals.keys()).forEach(untrack);
            if (exported) {
                exported.unexport();
                exported = null;
            }
        },
    };
}
