// GNOME Shell 43 and 44: the extension's entry in the legacy import format.
const Me = imports.misc.extensionUtils.getCurrentExtension();
const {Gio, GLib, Meta, Shell} = imports.gi;

function init() {
    return Me.imports.agent.makeAgent(Gio, GLib, Meta, Shell, global, {
        Main: imports.ui.main,
        Workspace: imports.ui.workspace,
        WorkspaceThumbnail: imports.ui.workspaceThumbnail,
        AltTab: imports.ui.altTab,
        AppMenu: imports.ui.appMenu,
    });
}
