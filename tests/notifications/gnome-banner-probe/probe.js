// For the tests only: the banner on screen, the notifications in the message list, and whether
// the shell knows an application. One body for both extension formats (legacy/, module/).
function makeProbe({Gio, Shell}, {Main}) {
    const PROBE_INTERFACE = `<node><interface name="org.example.VelmoraBannerProbe">
      <method name="Banner"><arg type="s" direction="out"/></method>
      <method name="Listed"><arg type="s" direction="in"/><arg type="b" direction="out"/></method>
      <method name="Dismiss"/>
      <method name="AppKnown"><arg type="s" direction="in"/><arg type="b" direction="out"/></method>
      <method name="Shown"><arg type="as" direction="out"/></method>
    </interface></node>`;

    // The title of every banner the tray has put on screen since the probe started. The probe is
    // enabled before Velmora's extension, so it sees what is left once the extension has decided.
    const shown = [];
    let originalShow = null;

    const impl = {
        // The title of the banner shown or being shown, or queued to be shown next; '' for none.
        Banner() {
            const tray = Main.messageTray;
            const n = tray._notification || tray._notificationQueue[0];
            return n ? n.title || '' : '';
        },
        Listed(title) {
            return Main.messageTray.getSources().some(s => s.notifications.some(n => n.title === title));
        },
        // Every banner shown or waiting to be shown goes.
        Dismiss() {
            const tray = Main.messageTray;
            [tray._notification, ...tray._notificationQueue].filter(n => n).forEach(n => n.destroy());
        },
        AppKnown(id) {
            return Shell.AppSystem.get_default().lookup_app(`${id}.desktop`) !== null;
        },
        Shown() {
            return shown;
        },
    };

    let exported = null;
    return {
        enable() {
            const tray = Main.messageTray;
            originalShow = tray._showNotification;
            tray._showNotification = function (...args) {
                const result = originalShow.apply(this, args);
                if (this._notification)
                    shown.push(this._notification.title || '');
                return result;
            };
            exported = Gio.DBusExportedObject.wrapJSObject(PROBE_INTERFACE, impl);
            exported.export(Gio.DBus.session, '/org/example/VelmoraBannerProbe');
        },
        disable() {
            Main.messageTray._showNotification = originalShow;
            exported.unexport();
        },
    };
}
