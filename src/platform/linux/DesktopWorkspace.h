#pragma once

#include "desktopfile/DesktopAppInfo.h"
#include "platform/Workspace.h"

#include <QList>
#include <functional>
#include <memory>

// The installed applications a backend matches windows against; called again whenever the
// workspace is told that they changed.
using InstalledApplicationsProvider = std::function<QList<DesktopAppInfo>()>;

// The workspace of the desktop this process runs on, chosen once, at start, from the session.
// Each backend is tried in turn; the first that can reach the desktop's windows wins, and a
// desktop none of them reaches gets a workspace that can hide nothing (canHideWindows() false).
// Backends today: X11 (any EWMH window manager, XWayland windows included).
std::unique_ptr<Workspace> makeDesktopWorkspace(InstalledApplicationsProvider installedApplications);
