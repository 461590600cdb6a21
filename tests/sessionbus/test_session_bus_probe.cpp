/*
 * Checks how a bus address string is split into unix sockets, how a bus is judged answering,
 * silent or absent, and what the guard does to the environment afterwards. The probe is steered
 * through DBUS_SESSION_BUS_ADDRESS and XDG_RUNTIME_DIR, which belong to the whole process, so a
 * test changes them first, then calls, and cleanup() puts both back. A wedged bus is played by a
 * socket that listens but never accepts; the live one is the bus the process was started with.
 */
#include "session/SessionBusProbe.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using SessionBus::SocketAddress;
using SessionBus::State;

Q_DECLARE_METATYPE(QList<SocketAddress>)

namespace {

// A socket that takes connections into its backlog and never says a word: a wedged bus.
class SilentSocket {
public:
    explicit SilentSocket(const QString& path) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un sa{};
        sa.sun_family = AF_UNIX;
        const QByteArray p = QFile::encodeName(path);
        qstrncpy(sa.sun_path, p.constData(), sizeof sa.sun_path);
        // Listening is enough for a client to connect: the kernel completes connections from the
        // backlog without accept(), so the prober gets through and then reads nothing.
        ok_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0 && ::listen(fd_, 8) == 0;
    }
    // Closing leaves the socket file on disk; it goes with the temporary folder that holds it.
    ~SilentSocket() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool ok() const { return ok_; }

private:
    int fd_ = -1;
    bool ok_ = false;
};

}  // namespace

class TestSessionBusProbe : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Saved before any test overwrites the variable, since cleanup() restores from this copy.
        realBus_ = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        QVERIFY2(!realBus_.isEmpty(), "runs on a private session bus");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
    }
    // Runs after every test function and data row, failed ones too, so a changed address cannot
    // leak into the next.
    void cleanup() {
        qputenv("DBUS_SESSION_BUS_ADDRESS", realBus_);
        qputenv("XDG_RUNTIME_DIR", runtime_.path().toLocal8Bit());
    }

    void addresses_data() {
        QTest::addColumn<QByteArray>("address");
        QTest::addColumn<QList<SocketAddress>>("sockets");
        QTest::addColumn<bool>("hasOther");
        QTest::newRow("path") << QByteArray("unix:path=/run/user/1000/bus")
                              << QList<SocketAddress>{{"/run/user/1000/bus", false}} << false;
        // The flag in SocketAddress is true for an abstract name; the guid is dropped.
        QTest::newRow("abstract with guid") << QByteArray("unix:abstract=/tmp/dbus-x,guid=0123")
                                            << QList<SocketAddress>{{"/tmp/dbus-x", true}} << false;
        // %20 becomes a space and %2c a comma, and the decoded comma must not end the value as a
        // plain one would.
        QTest::newRow("escaped") << QByteArray("unix:path=/tmp/a%20b%2cc")
                                 << QList<SocketAddress>{{"/tmp/a b,c", false}} << false;
        QTest::newRow("list in order") << QByteArray("tcp:host=localhost,port=1;unix:path=/a;unix:path=/b")
                                       << QList<SocketAddress>{{"/a", false}, {"/b", false}} << true;
        QTest::newRow("server-side form") << QByteArray("unix:tmpdir=/tmp") << QList<SocketAddress>{} << true;
        QTest::newRow("empty value") << QByteArray("unix:path=") << QList<SocketAddress>{} << true;
        QTest::newRow("nothing") << QByteArray("") << QList<SocketAddress>{} << false;
    }
    void addresses() {
        QFETCH(QByteArray, address);
        QFETCH(QList<SocketAddress>, sockets);
        QFETCH(bool, hasOther);
        // Starts as the opposite of the expected value, so the check fails if unixSockets() never
        // writes to it.
        bool other = !hasOther;
        QCOMPARE(SessionBus::unixSockets(address, &other), sockets);
        QCOMPARE(other, hasOther);
    }

    void aRunningBusAnswers() { QCOMPARE(SessionBus::probe(1000), State::Answering); }

    void noAddressAndNoRuntimeBusIsAbsent() {
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        QCOMPARE(SessionBus::probe(1000), State::Absent);
    }

    void theRuntimeFoldersBusIsUsedWithoutAnAddress() {
        QTemporaryDir runtime;
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        // Declared after the folder, so the socket is closed before the folder is removed.
        SilentSocket bus(runtime.filePath(QStringLiteral("bus")));
        QVERIFY(bus.ok());
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        // A listening socket that answers nothing: found, and found silent.
        QCOMPARE(SessionBus::probe(200), State::Silent);
    }

    void nothingListeningIsAbsent() {
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(runtime_.filePath("none")));
        QCOMPARE(SessionBus::probe(1000), State::Absent);
    }

    void aSocketThatNeverAnswersIsSilentAndDisarmed() {
        const QString path = runtime_.filePath(QStringLiteral("wedged"));
        SilentSocket wedged(path);
        QVERIFY(wedged.ok());
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(path));
        // The socket still listens during the next probe, so Absent there can only come from the
        // guard having changed the address.
        QCOMPARE(SessionBus::guardAgainstUnusableBus(300), State::Silent);
        // Whatever talks to the bus from now on fails at once instead of waiting.
        QCOMPARE(SessionBus::probe(1000), State::Absent);
        // An unset variable would send the probe back to the runtime folder's bus.
        QVERIFY(!qgetenv("DBUS_SESSION_BUS_ADDRESS").isEmpty());
    }

    void otherTransportsAreLeftAlone() {
        qputenv("DBUS_SESSION_BUS_ADDRESS", "tcp:host=127.0.0.1,port=9");
        QCOMPARE(SessionBus::guardAgainstUnusableBus(300), State::Unknown);
        QCOMPARE(qgetenv("DBUS_SESSION_BUS_ADDRESS"), QByteArray("tcp:host=127.0.0.1,port=9"));
    }

    void aLiveBusIsKept() {
        QCOMPARE(SessionBus::guardAgainstUnusableBus(1000), State::Answering);
        QCOMPARE(qgetenv("DBUS_SESSION_BUS_ADDRESS"), realBus_);
    }

private:
    QByteArray realBus_;
    // Must not hold a file named "bus", or the test without an address would find one.
    QTemporaryDir runtime_;
};

QTEST_GUILESS_MAIN(TestSessionBusProbe)
#include "test_session_bus_probe.moc"
