#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <functional>

// Sends a call and hands its reply (or error) to `done` on this thread, never waiting for it.
// `done` is dropped with `context`; the call itself has left already.
void callWithoutWaiting(const QDBusConnection& bus, const QDBusMessage& call, QObject* context,
                        std::function<void(const QDBusMessage&)> done, int timeoutMs = 5000);

// The error says the daemon (or its interface) is not there at all: whatever it held went with it.
bool daemonIsGone(const QDBusMessage& reply);
