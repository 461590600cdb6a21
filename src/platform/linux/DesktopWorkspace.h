#pragma once

#include "platform/Workspace.h"

// The workspace of the desktop this process runs on, chosen once at first use: the X11 backend
// when an X server is reachable, otherwise a workspace that can hide nothing.
Workspace& desktopWorkspace();
