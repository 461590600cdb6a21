// GNOME Shell 45 and later: the probe as an ES module.
import Gio from 'gi://Gio';
import GLib from 'gi://GLib';
import GObject from 'gi://GObject';
import Meta from 'gi://Meta';
import Shell from 'gi://Shell';
import St from 'gi://St';
import {Extension} from 'resource:///org/gnome/shell/extensions/extension.js';
import * as Main from 'resource:///org/gnome/shell/ui/main.js';
import * as Workspace from 'resource:///org/gnome/shell/ui/workspace.js';
import * as AltTab from 'resource:///org/gnome/shell/ui/altTab.js';
import * as AppMenu from 'resource:///org/gnome/shell/ui/appMenu.js';
import {makeProbe} from './probe.js';

export default class VelmoraProbe extends Extension {
    enable() {
        this._probe = makeProbe({Gio, GLib, GObject, Meta, Shell, St}, {Workspace, AltTab, Main, AppMenu});
        this._probe.enable();
    }

    disable() {
        this._probe?.disable();
        this._probe = null;
    }
}
