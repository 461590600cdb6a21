#pragma once

#include <QString>

// What the window guard needs to know of one installed application to tell which windows are
// its own. Filled from the application's desktop entry.
struct DesktopAppInfo {
    QString id;              // desktop file ID, e.g. "org.gnome.Evolution" or "kde-okular"
    QString startupWMClass;  // StartupWMClass, empty when absent
    QString execProgram;     // first word of Exec after unquoting, empty when absent
    bool shown = true;       // listed in menus here (not NoDisplay/Hidden, shown on this desktop)
    QString icon;            // Icon: a theme icon name or an absolute path, empty when absent
    // Exec makes a distinct application of its program (an app id, a profile, a URL, a window
    // class): the program's other windows are not this application's.
    bool execDistinct = false;
    // The name a menu shows (the translated Name, then GenericName, then the file name), only on
    // the record of the entry that decides the ID, and only when that entry is an application
    // (not Hidden=true): empty on every other record. The windows list applications from this.
    QString name = {};
    QString path = {};  // the desktop entry file this record was read from
};
