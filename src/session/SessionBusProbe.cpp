/*
 * Tests the session bus with a raw socket, without libdbus, and can steer the process away from
 * it. The guard calls the probe, which takes the address list from the environment or builds one
 * from the runtime folder, has it parsed, then tries the sockets in turn. A refused socket passes
 * the turn to the next; an answer or a silence settles the result. The guard's only lasting effect
 * is the rewritten environment variable, so it must run before libdbus reads that variable.
 */
#include "session/SessionBusProbe.h"

#include <QByteArrayList>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace SessionBus {

QList<SocketAddress> unixSockets(const QByteArray& addresses, bool* hasOther) {
    QList<SocketAddress> out;
    bool other = false;
    for (const QByteArray& entry : addresses.split(';')) {
        const QByteArray trimmed = entry.trimmed();
        if (trimmed.isEmpty())
            continue;
        const qsizetype colon = trimmed.indexOf(':');
        if (colon < 0 || trimmed.left(colon) != "unix") {
            other = true;
            continue;
        }
        // Keys other than path and abstract are ignored, and the last of those two wins:
        // "unix:path=/a,guid=1" gives the path /a.
        std::optional<SocketAddress> found;
        for (const QByteArray& pair : trimmed.mid(colon + 1).split(',')) {
            const qsizetype eq = pair.indexOf('=');
            if (eq <= 0)
                continue;
            const QByteArray key = pair.left(eq);
            const QByteArray value = QByteArray::fromPercentEncoding(pair.mid(eq + 1));
            if (value.isEmpty())
                continue;
            if (key == "path")
                found = SocketAddress{value, false};
            else if (key == "abstract")
                found = SocketAddress{value, true};
        }
        if (found)
            out.append(*found);
        else
            other = true;  // unix:dir=, unix:tmpdir=, unix:runtime=yes: server-side forms
    }
    if (hasOther)
        *hasOther = other;
    return out;
}

namespace {

class Socket {
public:
    Socket() : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)) {}
    ~Socket() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

bool waitFor(int fd, short events, int timeoutMs) {
    pollfd p{fd, events, 0};
    int rc;
    do
        rc = ::poll(&p, 1, timeoutMs);
    while (rc < 0 && errno == EINTR);
    return rc > 0 && (p.revents & events);
}

enum class Attempt { Refused, Answered, Silent };

// Connects and sends the opening of the EXTERNAL authentication; any reply line means a live
// bus (dbus-daemon replies OK or REJECTED at once).
Attempt attempt(const SocketAddress& address, int timeoutMs) {
    // Zeroed because the copy below adds neither the NUL that leads an abstract name nor the one
    // that ends a path.
    sockaddr_un sa{};
    sa.sun_family = AF_UNIX;
    const qsizetype offset = address.isAbstract ? 1 : 0;
    // With Linux's 108-byte sun_path, a path may take 107 bytes and an abstract name 106.
    if (address.path.size() + offset >= qsizetype(sizeof sa.sun_path))
        return Attempt::Refused;
    std::memcpy(sa.sun_path + offset, address.path.constData(), size_t(address.path.size()));
    // An abstract name is delimited by this length alone, so a counted trailing NUL would become
    // part of the name.
    const socklen_t length =
        socklen_t(offsetof(sockaddr_un, sun_path) + offset + address.path.size() + (address.isAbstract ? 0 : 1));
    Socket s;
    if (s.fd() < 0)
        return Attempt::Refused;
    QElapsedTimer clock;
    clock.start();
    // Connecting and waiting for the reply share one deadline. Clamped at 0, since poll takes a
    // negative timeout as no limit.
    auto left = [&] { return int(qMax<qint64>(0, timeoutMs - clock.elapsed())); };
    if (::connect(s.fd(), reinterpret_cast<const sockaddr*>(&sa), length) != 0) {
        if (errno != EINPROGRESS && errno != EAGAIN)
            return Attempt::Refused;
        if (!waitFor(s.fd(), POLLOUT, left()))
            return Attempt::Silent;
        // Writable only means the pending connect has finished; SO_ERROR tells whether it
        // succeeded.
        int err = 0;
        socklen_t len = sizeof err;
        if (::getsockopt(s.fd(), SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0)
            return Attempt::Refused;
    }
    // The user ID goes out as the hex of its decimal digits: 1000 becomes 31303030.
    const QByteArray uid = QByteArray::number(uint(::getuid())).toHex();
    const QByteArray hello = QByteArray(1, '\0') + "AUTH EXTERNAL " + uid + "\r\n";
    // Without MSG_NOSIGNAL, a peer that has already hung up would kill the process with SIGPIPE.
    if (::send(s.fd(), hello.constData(), size_t(hello.size()), MSG_NOSIGNAL) != hello.size())
        return Attempt::Refused;
    if (!waitFor(s.fd(), POLLIN, left()))
        return Attempt::Silent;
    char reply[64];
    const ssize_t n = ::recv(s.fd(), reply, sizeof reply, 0);
    // Zero bytes mean the peer closed without replying, which counts as refused, not silent.
    return n > 0 ? Attempt::Answered : Attempt::Refused;
}

}  // namespace

State probe(int timeoutMs) {
    QByteArray addresses = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (addresses.isEmpty()) {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        const QString bus = runtime + QStringLiteral("/bus");
        if (runtime.isEmpty() || !QFileInfo::exists(bus))
            return State::Absent;
        addresses = "unix:path=" + QFile::encodeName(bus);
    }
    bool hasOther = false;
    const QList<SocketAddress> sockets = unixSockets(addresses, &hasOther);
    // libdbus tries the addresses in order and uses the first that connects.
    QElapsedTimer clock;
    clock.start();
    for (const SocketAddress& address : sockets) {
        // Addresses share the budget: if the first is refused after 300 of 1000 ms, the next gets
        // 700.
        switch (attempt(address, int(qMax<qint64>(1, timeoutMs - clock.elapsed())))) {
        case Attempt::Answered:
            return State::Answering;
        case Attempt::Silent:
            return State::Silent;
        case Attempt::Refused:
            break;
        }
    }
    // An unprobed transport might still work, so the result is Unknown and the guard leaves the
    // address untouched.
    return hasOther ? State::Unknown : State::Absent;
}

State guardAgainstUnusableBus(int timeoutMs) {
    const State state = probe(timeoutMs);
    if (state == State::Absent || state == State::Silent) {
        // A path in a folder that does not exist: connecting fails at once, every time.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/velmora/no-session-bus");
    }
    return state;
}

}  // namespace SessionBus
