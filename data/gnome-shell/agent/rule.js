// --- The rule: which windows Velmora's policy guards -----------------------------------------
class GuardRule {
    constructor(Meta) {
        this._Meta = Meta;
        this.clear();
    }

    static noPolicy() {
        return {enabled: false, hide: new Set(), keep: new Set(), folded: new Set(), guardWhenSharing: false};
    }

    clear() {
        this.policy = GuardRule.noPolicy();
    }

    set(enabled, hide, keep, folded, guardWhenSharing) {
        this.policy = {enabled, hide: new Set(hide), keep: new Set(keep), folded: new Set(folded), guardWhenSharing};
    }

    get enabled() {
        return this.policy.enabled;
    }

    isOrdinary(win) {
        const t = win.get_window_type();
        const T = this._Meta.WindowType;
        return !win.is_override_redirect() &&
            (t === T.NORMAL || t === T.DIALOG || t === T.MODAL_DIALOG || t === T.UTILITY);
    }

    guardsId(id) {
        const policy = this.policy;
        if (!id) return false;
        // Velmora sends every id composed (NFC): a decomposed one is the same id.
        id = id.normalize('NFC');
        if (policy.hide.has(id)) return true;
        if (policy.keep.has(id)) return false;
        // Every sigma written one way, as Velmora writes the folded ids: engines differ on a
        // final one.
        return policy.folded.has(id.toLowerCase().replace(/\u03c2/g, '\u03c3'));
    }

    guards(win, appId) {
        return this.policy.enabled && this.isOrdinary(win) && this.guardsId(appId);
    }
}
