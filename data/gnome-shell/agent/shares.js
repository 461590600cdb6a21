// --- Screen casts and recordings, as the shell's remote-access controller starts them --------
// Each gets an id unique across restarts of the shell, so Velmora never mixes up the casts of
// two runs. onStarted(id) runs in the cast's own turn, before its first frame.
class Shares {
    constructor({GLib, global, onStarted, onStopped}) {
        this._global = global;
        this._onStarted = onStarted;
        this._onStopped = onStopped;
        this._controller = null;
        this._newHandleId = 0;
        this._handles = new Map();   // handle -> {id, stoppedId}
        this._counter = 0;
        this._run = String(GLib.get_real_time());
    }

    enable() {
        const backend = this._global.backend;
        const controller = backend && typeof backend.get_remote_access_controller === 'function'
            ? backend.get_remote_access_controller() : null;
        if (!controller) {
            log('Velmora: this GNOME Shell has no remote-access controller; shares are not seen here');
            return;
        }
        this._controller = controller;
        this._newHandleId = controller.connect('new-handle', (c, handle) => this._started(handle));
    }

    disable() {
        this._handles.forEach((entry, handle) => handle.disconnect(entry.stoppedId));
        this._handles.clear();
        if (this._controller) {
            this._controller.disconnect(this._newHandleId);
            this._controller = null;
            this._newHandleId = 0;
        }
    }

    // The ids of the shares on now.
    ids() {
        return Array.from(this._handles.values(), entry => entry.id);
    }

    _started(handle) {
        if (this._handles.has(handle))
            return;
        const id = `${this._run}-${++this._counter}`;
        const stoppedId = handle.connect('stopped', () => this._stopped(handle));
        this._handles.set(handle, {id, stoppedId});
        this._onStarted(id);
    }

    _stopped(handle) {
        const entry = this._handles.get(handle);
        if (!entry)
            return;
        handle.disconnect(entry.stoppedId);
        this._handles.delete(handle);
        this._onStopped(entry.id);
    }
}
