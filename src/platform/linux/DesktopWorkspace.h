#pragma once

#include "catalog/DesktopAppInfo.h"
#include "platform/Workspace.h"

#include <QList>
#include <functional>

// The installed applications the workspace matches windows against. Set before the first call
// of desktopWorkspace(); without it no window belongs to any application.
void setDesktopApplicationsProvider(std::function<QList<DesktopAppInfo>()> provider);

// The workspace of the desktop this process runs on, chosen once at first use: the X11 backend
// when an X server is reachable, otherwise a workspace that can hide nothing.
Workspace& desktopWorkspace();

// Reads the installed applications again and re-matches every window against them.
void reloadDesktopApplications();
