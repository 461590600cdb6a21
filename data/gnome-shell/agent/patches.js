// --- Shell functions the agent replaces while enabled ---------------------------------------
// Each original is kept, so that restore() puts every one back on disable; a function this
// shell version does not have is logged and left alone.
class ShellPatches {
    constructor() {
        this._wrapped = [];
    }

    wrap(owner, name, makeReplacement, label) {
        if (!owner || typeof owner[name] !== 'function') {
            log(`Velmora: ${label || name} not found in this GNOME Shell; left as it is`);
            return false;
        }
        const original = owner[name];
        owner[name] = makeReplacement(original);
        this._wrapped.push({owner, name, original});
        return true;
    }

    restore() {
        while (this._wrapped.length > 0) {
            const {owner, name, original} = this._wrapped.pop();
            // A function found on the prototype was shadowed on the object: removing ours shows
            // it again.
            if (Object.getPrototypeOf(owner) && Object.getPrototypeOf(owner)[name] === original)
                delete owner[name];
            else
                owner[name] = original;
        }
    }
}
