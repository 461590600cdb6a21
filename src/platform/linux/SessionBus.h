#pragma once

#include <QString>
#include <chrono>

// The program's name on the session bus, its desktop file ID and its object path.
inline const QString applicationID = QStringLiteral("com.orrinvale.Velmora");
inline const QString applicationObjectPath = QStringLiteral("/com/orrinvale/Velmora");

// Whether the session has a bus at all: an address, or the standard socket in the runtime
// folder. Without one libdbus would start a private daemon nobody listens to.
bool sessionBusExists();

enum class SessionBusState { Absent, Answering, Wedged };

// Connects to the session bus's socket and waits at most `timeout` for it to answer the first
// step of a connection. Runs before the application object: Qt itself would wait far longer
// on a bus that accepts connections and never answers.
SessionBusState probeSessionBus(std::chrono::milliseconds timeout);

// Points this process at no bus at all, so nothing in it waits on a wedged one.
void forgetSessionBus();
