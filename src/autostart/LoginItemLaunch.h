#pragma once

#include <QStringList>

// The argument only the autostart entry passes, so the program can tell a start at login from
// one by the user.
inline constexpr char loginItemLaunchArgument[] = "--login-item";

bool argumentsMarkLoginItemLaunch(const QStringList& arguments);

// Whether this process was started by its autostart entry. Read once from the command line and
// remembered: needs the application object to exist at the first call.
bool launchedAsLoginItem();
