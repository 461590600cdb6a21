#pragma once

#include "desktopfile/DesktopAppInfo.h"
#include "platform/Workspace.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// What the session tells us about the desktop we run on.
struct SessionFacts {
    QString waylandDisplay;       // WAYLAND_DISPLAY
    QString display;              // DISPLAY
    QString currentDesktop;       // XDG_CURRENT_DESKTOP, colon-separated
    QString swaySock;             // SWAYSOCK
    QStringList sessionBusNames;  // well-known names owned on the session bus
};

enum class WorkspaceBackend { X11, KWin, GnomeShell, Sway, ForeignToplevel, None };

// Which backend guards windows in this session. Outside Wayland, X11 wherever a display is
// named. Inside Wayland, the compositor's own agent: KWin or GNOME Shell when it owns its name
// on the session bus, sway when its IPC socket is named; these also see XWayland windows, so the
// X11 backend is not needed beside them. Any other Wayland compositor: its foreign-toplevel
// manager (labwc and the other wlroots desktops), which also lists XWayland windows; where it
// offers none, nothing, even with XWayland running, as hiding only the X programs' windows would
// pretend to guard.
WorkspaceBackend chooseWorkspaceBackend(const SessionFacts& session);

// The session as the environment and the session bus describe it.
SessionFacts readSessionFacts();

// A Wayland backend for the choice, connected to the session; nullptr for X11 and None, or when
// the compositor cannot be reached after all (or, for ForeignToplevel, offers no such manager). The apps provider lists
// the installed applications windows are matched against.
std::unique_ptr<Workspace> makeWaylandWorkspace(WorkspaceBackend backend, std::function<QList<DesktopAppInfo>()> apps);
