/*
 * Finds the session bus address and tests, with plain sockets and no Qt D-Bus connection, whether
 * something behind it answers. The address comes from the environment or else from the runtime
 * folder's socket; its unix entries are tried in turn under one shared deadline. The outcome
 * separates a bus that is not there from one that accepts and stays silent, and forgetSessionBus()
 * then changes the environment that later lookups read.
 */
#include "platform/linux/SessionBus.h"

#include <QByteArray>
#include <QFileInfo>
#include <QList>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

struct UnixAddress {
    QByteArray path;
    bool abstract = false;
};

QByteArray unescapeAddressValue(const QByteArray& value) {
    return QByteArray::fromPercentEncoding(value);
}

// The unix-socket addresses of a bus address string, in the order libdbus tries them.
QList<UnixAddress> unixAddresses(const QByteArray& address) {
    QList<UnixAddress> out;
    for (const QByteArray& entry : address.split(';')) {
        if (!entry.startsWith("unix:"))
            continue;
        // Split before unescaping, so an escaped comma or semicolon stays part of its value. In
        // "unix:path=/tmp/b,guid=1" only the path is kept.
        for (const QByteArray& pair : entry.mid(5).split(',')) {
            if (pair.startsWith("path="))
                out.append({unescapeAddressValue(pair.mid(5)), false});
            else if (pair.startsWith("abstract="))
                out.append({unescapeAddressValue(pair.mid(9)), true});
        }
    }
    return out;
}

QByteArray defaultAddress() {
    const QByteArray env = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (!env.isEmpty())
        return env;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo::exists(QString::fromLocal8Bit(runtime + "/bus")))
        return "unix:path=" + runtime + "/bus";
    return {};
}

int connectUnix(const UnixAddress& a) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const qsizetype offset = a.abstract ? 1 : 0;
    // Room is kept for the nul that ends a path or begins an abstract name. With a 108-byte
    // sun_path, a path may have 107 bytes and an abstract name 106.
    if (a.path.size() + offset >= qsizetype(sizeof(addr.sun_path)))
        return -1;
    memcpy(addr.sun_path + offset, a.path.constData(), size_t(a.path.size()));
    // An abstract name is delimited by this length, not by a nul, so it must be exact: trailing
    // zero bytes would make it another name.
    const socklen_t len = socklen_t(offsetof(sockaddr_un, sun_path) + offset + a.path.size() + (a.abstract ? 0 : 1));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 && errno != EINPROGRESS) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Waits for fd to be ready for `events` until the deadline; false on timeout or error.
bool waitFor(int fd, short events, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        // Worked out anew on each pass, so interrupted polls cannot stretch the wait past the
        // deadline.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd p{fd, events, 0};
        const int r = ::poll(&p, 1, int(left.count()));
        if (r > 0)
            return (p.revents & events) != 0;
        if (r < 0 && errno != EINTR)
            return false;
    }
}

} // namespace

// Tells only that there is an address, not that anyone listens there. It stays true after
// forgetSessionBus(), so callers still check that the connection was made.
bool sessionBusExists() { return !defaultAddress().isEmpty(); }

SessionBusState probeSessionBus(std::chrono::milliseconds timeout) {
    const QByteArray address = defaultAddress();
    if (address.isEmpty())
        return SessionBusState::Absent;
    const QList<UnixAddress> candidates = unixAddresses(address);
    if (candidates.isEmpty())
        return SessionBusState::Answering;  // another transport: left to libdbus

    const auto deadline = std::chrono::steady_clock::now() + timeout;
    bool anyAccepted = false;
    for (const UnixAddress& a : candidates) {
        const int fd = connectUnix(a);
        if (fd < 0)
            continue;
        // From here on the result is Wedged at worst: something took the connection, even if it
        // never replies.
        anyAccepted = true;
        // The authentication's first exchange: a nul byte and the EXTERNAL mechanism with our uid.
        const QByteArray hello = QByteArray(1, '\0') + "AUTH EXTERNAL " + QByteArray::number(::getuid()).toHex()
            + "\r\n";
        bool answered = false;
        if (waitFor(fd, POLLOUT, deadline) && ::send(fd, hello.constData(), size_t(hello.size()), MSG_NOSIGNAL) == hello.size()
            && waitFor(fd, POLLIN, deadline)) {
            char buf[64];
            // Any byte counts, even a refusal, since only a sign of life is wanted. A closed
            // connection gives 0 and does not count.
            answered = ::recv(fd, buf, sizeof buf, 0) > 0;
        }
        ::close(fd);
        if (answered)
            return SessionBusState::Answering;
    }
    return anyAccepted ? SessionBusState::Wedged : SessionBusState::Absent;
}

void forgetSessionBus() {
    // An address that refuses at once, rather than no address: Qt would start a bus of its own.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/velmora-no-session-bus");
}
