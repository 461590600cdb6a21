/*
 * Judges only by an environment variable and a file's existence; it doesn't connect, so a dead
 * socket counts too.
 */
#include "session/SessionBus.h"

#include <QFileInfo>

bool sessionBusExists() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}
