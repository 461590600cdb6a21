// GNOME Shell 45 and later: the probe as an ES module.
import Gio from 'gi://Gio';
import Shell from 'gi://Shell';
import {Extension} from 'resource:///org/gnome/shell/extensions/extension.js';
import * as Main from 'resource:///org/gnome/shell/ui/main.js';
import {makeProbe} from './probe.js';

export default class VelmoraBannerProbe extends Extension {
    enable() {
        this._probe = makeProbe({Gio, Shell}, {Main});
        this._probe.enable();
    }

    disable() {
        this._probe?.disable();
        this._probe = null;
    }
}
