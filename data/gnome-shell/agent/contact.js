// --- Velmora: who it is now, whether it is believed, and what happens when it goes -----------
// Owning com.orrinvale.Velmora proves nothing: any program of the session may take the name
// while Velmora is away. Its owner is believed once it has signed a challenge of ours with the
// key Velmora keeps in its private runtime folder (Challenge, then Prove); until then, and for
// anyone else, it is as if Velmora were away. The owner is watched, never asked for.
class VelmoraContact {
    constructor({Gio, GLib, isGuarding, onProved, onAway}) {
        this._Gio = Gio;
        this._GLib = GLib;
        this._isGuarding = isGuarding;  // whether a grace period is worth keeping
        this._onProved = onProved;
        this._onAway = onAway;          // gone past the grace period
        this.owner = null;              // unique bus name of the name's owner, kept by the watch
        this.trusted = null;            // that owner, once it proved to be Velmora
        this._challenge = null;         // {sender, nonce}: the challenge handed out last
        this._proving = null;           // the sender whose proof is being checked
        this._watchId = 0;
        this.graceMs = DEFAULT_GRACE_MS;
        this._graceTimer = 0;           // running while Velmora is away and its policy still holds
        this._waiting = [];             // calls that wait for a proof on its way
        this._waitTimer = 0;
    }

    enable() {
        // Tells us (asynchronously) who owns the name, now and whenever that changes.
        this._watchId = this._Gio.bus_watch_name_on_connection(this._Gio.DBus.session, OWNER_NAME,
            this._Gio.BusNameWatcherFlags.NONE, (c, name, owner) => this._appeared(owner), () => this._vanished());
    }

    disable() {
        if (this._watchId) {
            this._Gio.bus_unwatch_name(this._watchId);
            this._watchId = 0;
        }
        this._forget(null);
        this.stopGrace();
    }

    stopGrace() {
        if (this._graceTimer) {
            this._GLib.source_remove(this._graceTimer);
            this._graceTimer = 0;
        }
    }

    _forget(owner) {
        this.owner = owner;
        this.trusted = null;
        this._challenge = null;
        this._proving = null;
        this._settle();
    }

    _appeared(owner) {
        this._forget(owner);
        // Told we are here; believed only once it proves to be Velmora.
        this.emit('WindowEvent', '(ssssbb)', ['ready', '', '', '', false, false], true);
    }

    _vanished() {
        this._forget(null);
        if (!this._isGuarding() || this._graceTimer)
            return;
        this._graceTimer = this._GLib.timeout_add(this._GLib.PRIORITY_DEFAULT, this.graceMs, () => {
            this._graceTimer = 0;
            log('Velmora: Velmora went away; its Guard ends here');
            this._onAway();
            return this._GLib.SOURCE_REMOVE;
        });
    }

    // A signal to the believed Velmora alone (to the name's owner, believed or not, if toOwner),
    // though a program that monitors the session bus sees it go by: app ids, process ids and
    // states, never a title.
    emit(signal, type, args, toOwner = false) {
        const to = toOwner ? this.owner : this.trusted;
        if (!to)
            return;
        try {
            this._Gio.DBus.session.emit_signal(to, AGENT_PATH, 'com.orrinvale.Velmora.ShellAgent', signal,
                new this._GLib.Variant(type, args));
        } catch (e) {
            log(`Velmora: cannot tell Velmora: ${e.message}`);
        }
    }

    static deny(invocation, why = 'Only Velmora may ask') {
        invocation.return_dbus_error('org.freedesktop.DBus.Error.AccessDenied', why);
    }

    _fromOwner(invocation) {
        if (this.owner && invocation.get_sender() === this.owner)
            return true;
        VelmoraContact.deny(invocation);
        return false;
    }

    challenge(invocation) {
        if (!this._fromOwner(invocation))
            return;
        this._challenge = {sender: invocation.get_sender(), nonce: this._GLib.uuid_string_random()};
        invocation.return_value(new this._GLib.Variant('(s)', [this._challenge.nonce]));
    }

    prove(proof, invocation) {
        if (!this._fromOwner(invocation))
            return;
        const challenge = this._challenge;
        if (!challenge || challenge.sender !== invocation.get_sender()) {
            VelmoraContact.deny(invocation, 'No challenge');
            return;
        }
        this._challenge = null;  // one proof per challenge
        this._proving = challenge.sender;
        this._check(challenge.sender, challenge.nonce, proof, good => {
            if (this._proving === challenge.sender)
                this._proving = null;
            // The name may have changed hands while the key was read.
            if (good && this.owner === challenge.sender) {
                this.trusted = challenge.sender;
                this.stopGrace();
                invocation.return_value(null);
                this._onProved();
            } else {
                VelmoraContact.deny(invocation, 'Not Velmora');
            }
            this._settle();
        });
    }

    // The proof: HMAC-SHA-256, under the key in Velmora's file, of our nonce and the prover's own
    // unique bus name, so a proof seen on the bus is good for no other connection and no other
    // challenge.
    _check(sender, nonce, proof, done) {
        const GLib = this._GLib;
        const file = this._Gio.File.new_for_path(`${GLib.get_user_runtime_dir()}/${KEY_FILE}`);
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
            const given = String(proof);
            let diff = expected.length ^ given.length;
            for (let i = 0; i < expected.length; i++)
                diff |= expected.charCodeAt(i) ^ given.charCodeAt(i);
            done(diff === 0);
        });
    }

    // Runs what only Velmora may ask. What the name's owner asks while its proof is on the way
    // (it need not wait for it) waits for the proof: a few calls, for a few seconds at most.
    whenVelmora(invocation, run) {
        const sender = invocation.get_sender();
        if (this.trusted && sender === this.trusted && this.trusted === this.owner) {
            run();
            return;
        }
        const proving = this._proving === sender || (this._challenge && this._challenge.sender === sender);
        if (!proving || sender !== this.owner || this._waiting.length >= 16) {
            VelmoraContact.deny(invocation);
            return;
        }
        this._waiting.push({sender, invocation, run});
        if (!this._waitTimer) {
            this._waitTimer = this._GLib.timeout_add(this._GLib.PRIORITY_DEFAULT, 5000, () => {
                this._waitTimer = 0;
                this._waiting.splice(0).forEach(({invocation: waiting}) => VelmoraContact.deny(waiting));
                return this._GLib.SOURCE_REMOVE;
            });
        }
    }

    // The proof is settled (or the name changed hands): the calls that waited run, or are refused.
    _settle() {
        if (this._waitTimer) {
            this._GLib.source_remove(this._waitTimer);
            this._waitTimer = 0;
        }
        this._waiting.splice(0).forEach(({sender, invocation, run}) => {
            if (this.trusted === sender && this.owner === sender)
                run();
            else
                VelmoraContact.deny(invocation);
        });
    }
}
