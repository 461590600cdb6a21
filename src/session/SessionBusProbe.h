#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// Whether the session bus answers, found out before anything in the process talks to it.
// A bus socket that accepts connections but never answers would otherwise block the main thread
// in libdbus's handshake (Qt's accessibility bridge reaches it from the first accessible name),
// and with no bus at all libdbus and Qt's bridge may start a daemon of their own.
namespace SessionBus {

// One place a session bus address may point at: a socket path, or a name in the abstract
// namespace.
struct SocketAddress {
    QByteArray path;
    bool isAbstract = false;
    friend bool operator==(const SocketAddress&, const SocketAddress&) = default;
};

// The unix sockets of a D-Bus address list ("unix:path=/run/user/1000/bus;unix:abstract=x,guid=y"),
// in order, with %-escapes decoded. Entries of other transports are left out; `hasOther` tells
// whether there were any.
QList<SocketAddress> unixSockets(const QByteArray& addresses, bool* hasOther = nullptr);

enum class State {
    Absent,     // no address and no $XDG_RUNTIME_DIR/bus, or nothing listens there
    Answering,  // the bus answered the opening of the handshake
    Silent,     // a socket accepted the connection but nothing answered in time
    Unknown,    // an address of a transport we do not probe (tcp, launchd, ...)
};

// Connects to the session bus the environment names and waits at most timeoutMs for the first
// line of the authentication handshake.
State probe(int timeoutMs);

// Makes every later bus use in this process safe: when the bus is absent or silent, points
// DBUS_SESSION_BUS_ADDRESS at a socket that cannot exist, so libdbus neither blocks nor starts a
// daemon of its own, and the program runs on without a bus. Returns what the probe found.
State guardAgainstUnusableBus(int timeoutMs = 1000);

}  // namespace SessionBus
