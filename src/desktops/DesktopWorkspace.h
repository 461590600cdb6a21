#pragma once

#include "desktopfile/DesktopAppInfo.h"
#include "platform/Workspace.h"

#include <QList>
#include <functional>
#include <memory>

// The installed applications a backend matches windows against; called again whenever the
// workspace is told that they changed.
using InstalledApplicationsProvider = std::function<QList<DesktopAppInfo>()>;

// The workspace of the desktop this process runs on, chosen once, at start, from the session
// (chooseWorkspaceBackend): X11 (any EWMH window manager), KWin, GNOME Shell or sway under
// Wayland (their agents see XWayland windows too). A desktop none of them reaches, or whose
// backend cannot connect, gets a workspace that can hide nothing (canHideWindows() false).
std::unique_ptr<Workspace> makeDesktopWorkspace(InstalledApplicationsProvider installedApplications);
