// GNOME Shell 45 and later: the extension's entry as an ES module.
import Gio from 'gi://Gio';
import GLib from 'gi://GLib';
import Meta from 'gi://Meta';
import Shell from 'gi://Shell';
import {Extension} from 'resource:///org/gnome/shell/extensions/extension.js';
import * as Main from 'resource:///org/gnome/shell/ui/main.js';
import * as Workspace from 'resource:///org/gnome/shell/ui/workspace.js';
import * as WorkspaceThumbnail from 'resource:///org/gnome/shell/ui/workspaceThumbnail.js';
import * as AltTab from 'resource:///org/gnome/shell/ui/altTab.js';
import * as AppMenu from 'resource:///org/gnome/shell/ui/appMenu.js';
import {makeAgent} from './agent.js';

export default class VelmoraExtension extends Extension {
    enable() {
        this._agent = makeAgent(Gio, GLib, Meta, Shell, global, {Main, Workspace, WorkspaceThumbnail, AltTab, AppMenu});
        this._agent.enable();
    }

    disable() {
        this._agent?.disable();
        this._agent = null;
    }
}
