#pragma once

#include <QString>

// The program's name on the session bus, its desktop file ID and its object path.
inline const QString applicationID = QStringLiteral("com.orrinvale.Velmora");
inline const QString applicationObjectPath = QStringLiteral("/com/orrinvale/Velmora");

// Whether the session has a bus at all: an address, or the standard socket in the runtime
// folder. Without one libdbus would start a private daemon nobody listens to.
bool sessionBusExists();
