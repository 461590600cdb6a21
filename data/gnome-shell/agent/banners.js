// --- Banners of guarded applications ---------------------------------------------------------
// While Velmora's setting is on and the Guard holds, a guarded application's banner is not
// shown; the notification stays with its source, so it is in the message list as any other.
// The source's app is the shell's own answer (desktop-entry hint, then the sending process),
// held to the same rules as windows.
class BannerHold {
    constructor({GLib, shellUi, patches, rule}) {
        this._GLib = GLib;
        this._shellUi = shellUi;
        this._patches = patches;
        this._rule = rule;
        this.held = false;  // Velmora's setting
    }

    static _sourceAppId(source) {
        const app = source && source.app;
        const id = app && typeof app.get_id === 'function' ? app.get_id() || '' : '';
        return id.endsWith('.desktop') ? id.slice(0, -8) : id;
    }

    _holds(notification) {
        try {
            return this.held && this._rule.enabled &&
                this._rule.guardsId(BannerHold._sourceAppId(notification && notification.source));
        } catch (e) {
            log(`Velmora: cannot tell a banner's application: ${e.message}`);
            return false;
        }
    }

    enable() {
        const self = this;
        const GLib = this._GLib;
        const tray = this._shellUi.Main && this._shellUi.Main.messageTray;
        this._patches.wrap(tray, '_showNotification', original => function (...args) {
            // Only the queue's head is looked at: a fixed amount of work per banner.
            const queue = this._notificationQueue;
            if (!queue || queue.length === 0 || !self._holds(queue[0]))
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
}
