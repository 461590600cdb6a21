#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <functional>

// Sends a call and hands its reply (or error) to `done` on this thread, never waiting for it:
// the one way this program calls another over the bus. `done` is dropped with `context` (none:
// it waits for the reply); the call itself has left already. A timeout of -1 is the bus's own.
void callWithoutWaiting(const QDBusConnection& bus, const QDBusMessage& call, QObject* context,
                        std::function<void(const QDBusMessage&)> done, int timeoutMs = 5000);

// The error says the daemon (or its interface) is not there at all: whatever it held went with it.
bool daemonIsGone(const QDBusMessage& reply);
