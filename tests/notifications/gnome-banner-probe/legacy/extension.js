// GNOME Shell 43 and 44: the probe in the legacy import format.
const Me = imports.misc.extensionUtils.getCurrentExtension();

function init() {
    return Me.imports.probe.makeProbe(imports.gi, {Main: imports.ui.main});
}
