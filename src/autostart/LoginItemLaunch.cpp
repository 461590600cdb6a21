#include "autostart/LoginItemLaunch.h"

#include <QCoreApplication>

bool argumentsMarkLoginItemLaunch(const QStringList& arguments) {
    // The program's own path comes first and is not an argument.
    return arguments.indexOf(QLatin1String(loginItemLaunchArgument), 1) >= 1;
}

bool launchedAsLoginItem() {
    static const bool launched = argumentsMarkLoginItemLaunch(QCoreApplication::arguments());
    return launched;
}
