// The real program on a real X server: a Guard stored on hides the guarded application's windows
// as the program starts, new windows as they appear, and applications installed while it runs.
#include "Probe.h"
#include "TestClient.h"

#include "state/AppGroupStore.h"
#include "state/SharedState.h"

#include <QDir>
#include <QDirIterator>
#include <QSet>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray desktopEntry(const QByteArray& name, const QByteArray& wmClass) {
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + name.toLower()
           + "\nStartupWMClass=" + wmClass + "\n";
}

// Processes that run a bus daemon or its launcher and inherited `marker` (an environment entry
// only the program under test has), by pid: other test runs on the machine have buses of their own.
QSet<QString> busDaemons(const QByteArray& marker) {
    QSet<QString> pids;
    QDirIterator it(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString dir = it.next();
        QFile comm(dir + QStringLiteral("/comm"));
        if (!comm.open(QIODevice::ReadOnly))
            continue;
        const QByteArray name = comm.readAll().trimmed();
        if (name != "dbus-daemon" && name != "dbus-launch")
            continue;
        QFile environ(dir + QStringLiteral("/environ"));
        if (environ.open(QIODevice::ReadOnly) && environ.readAll().split('\0').contains(marker))
            pids.insert(QFileInfo(dir).fileName());
    }
    return pids;
}

// A socket that takes connections and never answers: a wedged session bus.
class WedgedBus {
public:
    explicit WedgedBus(const QString& path) : path_(QFile::encodeName(path)) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un sa{};
        sa.sun_family = AF_UNIX;
        qstrncpy(sa.sun_path, path_.constData(), sizeof sa.sun_path);
        ok_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0 && ::listen(fd_, 16) == 0;
    }
    ~WedgedBus() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool ok() const { return ok_; }
    QByteArray address() const { return "unix:path=" + path_; }

private:
    QByteArray path_;
    int fd_ = -1;
    bool ok_ = false;
};

}  // namespace

class TestProgramGuard : public QObject {
    Q_OBJECT
private slots:
    void init() {
        QVERIFY(probe_.ok());
        QVERIFY(data_.isValid());
        // The program's applications: only what this test installs.
        qputenv("XDG_DATA_DIRS", QFile::encodeName(data_.path()));
        QVERIFY(writeFile(applications() + QStringLiteral("/org.example.Secret.desktop"),
                          desktopEntry("Secret", "SecretApp")));
        QVERIFY(writeFile(applications() + QStringLiteral("/org.example.Other.desktop"),
                          desktopEntry("Other", "OtherApp")));
    }

    void cleanup() {
        if (program_) {
            program_->kill();
            program_->waitForFinished(5000);
        }
        program_.reset();
        clients_.clear();
    }

    void guardStoredOnHidesAtStartAndOnAppearance() {
        storeGuarding({QStringLiteral("org.example.Secret")});
        auto secret = startClient({"--class", "SecretApp", "--windows", "2"});
        auto other = startClient({"--class", "OtherApp"});
        QVERIFY(secret && other);

        startProgram();
        for (xcb_window_t w : secret->windows)
            QTRY_VERIFY(probe_.iconic(w));

        const xcb_window_t late = secret->openWindow();
        QVERIFY(late);
        QTRY_VERIFY(probe_.iconic(late));
        QVERIFY(probe_.normal(other->windows.first()));
    }

    // Each new window and each activation makes the program hide the application again; the
    // window manager is asked about each window once, not once per pass.
    void manyWindowsOpenedWhileGuardingAreEachAskedOnce() {
        RootRequests requests;
        QVERIFY(requests.ok());
        storeGuarding({QStringLiteral("org.example.Secret")});
        auto first = startClient({"--class", "SecretApp"});
        QVERIFY(first);
        startProgram();
        QTRY_VERIFY_WITH_TIMEOUT(probe_.iconic(first->windows.first()), 10000);

        constexpr int count = 200;
        auto many = startClient({"--class", "SecretApp", "--windows", QString::number(count), "--no-wait"});
        QVERIFY(many);
        QCOMPARE(many->windows.size(), count);
        const auto allIconic = [&] {
            return std::all_of(many->windows.cbegin(), many->windows.cend(),
                               [&](xcb_window_t w) { return probe_.iconic(w); });
        };
        QTRY_VERIFY_WITH_TIMEOUT(allIconic(), 30000);
        QTest::qWait(300);  // anything still on its way
        int most = 0, unaccounted = 0;
        for (xcb_window_t w : many->windows) {
            const int asked = requests.count(w, requests.wmChangeState());
            most = std::max(most, asked);
            // Nobody else iconifies them: each was asked for, or was read before its client
            // mapped it and started iconic.
            if (asked == 0 && !probe_.hasInitialStateRecord(w))
                ++unaccounted;
        }
        QCOMPARE(unaccounted, 0);
        QVERIFY2(most <= 2, qPrintable(QStringLiteral("%1 requests for one window, %2 in all")
                                           .arg(most)
                                           .arg(requests.total(requests.wmChangeState()))));
    }

    // What the Guard added to a hidden window (off the task bar and the pager) goes once the
    // program starts again with the Guard off, also when it was killed without a chance to undo it.
    void flagsAddedBeforeACrashGoAtTheNextStart() {
        storeGuarding({QStringLiteral("org.example.Secret")});
        auto secret = startClient({"--class", "SecretApp", "--net-state", "SKIP_PAGER"});
        auto other = startClient({"--class", "OtherApp"});
        QVERIFY(secret && other);
        const xcb_window_t w = secret->windows.first();
        startProgram();
        QTRY_VERIFY_WITH_TIMEOUT(probe_.iconic(w), 10000);
        QTRY_COMPARE(probe_.skipFlags(w), QStringList({"SKIP_TASKBAR", "SKIP_PAGER"}));

        program_->kill();  // SIGKILL
        QVERIFY(program_->waitForFinished(5000));
        QCOMPARE(probe_.skipFlags(w), QStringList({"SKIP_TASKBAR", "SKIP_PAGER"}));
        storeGuarding({QStringLiteral("org.example.Secret")}, false);
        startProgram();
        QTRY_COMPARE_WITH_TIMEOUT(probe_.skipFlags(w), QStringList({"SKIP_PAGER"}), 10000);
        QVERIFY(!probe_.hasAddedRecord(w));
        QVERIFY(probe_.iconic(w));
        QCOMPARE(probe_.skipFlags(other->windows.first()), QStringList());
    }

    // The entry arrives as a slow copy or an editor writes it: the file first, its bytes later,
    // in place. Whenever the program happens to read the folder, the finished entry comes through.
    void applicationInstalledWhileRunningIsGuarded() {
        storeGuarding({QStringLiteral("org.example.Secret"), QStringLiteral("org.example.Fresh"),
                       QStringLiteral("org.example.Marker")});
        auto secret = startClient({"--class", "SecretApp"});
        auto fresh = startClient({"--class", "FreshApp"});
        auto marker = startClient({"--class", "MarkerApp"});
        QVERIFY(secret && fresh && marker);
        startProgram();
        // Running, with the folders read and watched.
        QTRY_VERIFY_WITH_TIMEOUT(probe_.iconic(secret->windows.first()), 10000);

        QFile slow(applications() + QStringLiteral("/org.example.Fresh.desktop"));
        QVERIFY(slow.open(QIODevice::WriteOnly));
        QVERIFY(writeFile(applications() + QStringLiteral("/org.example.Marker.desktop"),
                          desktopEntry("Marker", "MarkerApp")));
        // The marker came after the empty entry: once it is hidden, the program has read the
        // folder with the empty entry in it, and the window is nobody's.
        QTRY_VERIFY_WITH_TIMEOUT(probe_.iconic(marker->windows.first()), 10000);
        QVERIFY(probe_.normal(fresh->windows.first()));

        const QByteArray bytes = desktopEntry("Fresh", "FreshApp");
        QCOMPARE(slow.write(bytes), bytes.size());
        slow.close();
        QTRY_VERIFY_WITH_TIMEOUT(probe_.iconic(fresh->windows.first()), 10000);
    }

    // The bus is only for announcing changes and for screen readers: a bus that never answers,
    // or none at all, must not keep a guarded window on screen.
    void guardHidesWhateverTheSessionBus_data() {
        QTest::addColumn<bool>("wedged");
        QTest::newRow("bus that never answers") << true;
        QTest::newRow("no bus") << false;
    }
    void guardHidesWhateverTheSessionBus() {
        QFETCH(bool, wedged);
        storeGuarding({QStringLiteral("org.example.Secret")});
        auto secret = startClient({"--class", "SecretApp"});
        QVERIFY(secret);

        QTemporaryDir runtime;
        WedgedBus bus(runtime.filePath(QStringLiteral("wedged-bus")));
        QVERIFY(bus.ok());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));  // a real X client, with its accessibility bridge
        if (wedged)
            env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromLocal8Bit(bus.address()));
        else
            env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        const QByteArray marker = "XDG_RUNTIME_DIR=" + QFile::encodeName(runtime.path());

        startProgram(env);
        QTRY_VERIFY_WITH_TIMEOUT(probe_.iconic(secret->windows.first()), 5000);
        const xcb_window_t late = secret->openWindow();
        QVERIFY(late);
        QTRY_VERIFY_WITH_TIMEOUT(probe_.iconic(late), 5000);
        QCOMPARE(busDaemons(marker), QSet<QString>());
    }

    // Files others may plant under the record's names: never read blocking, never read whole
    // when endless; the legacy record still comes through and the Guard still hides.
    void specialFilesNeverHoldTheGuardOff_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("legacy");
        QTest::addColumn<bool>("hides");
        QTest::newRow("record is a FIFO") << "fifo"
                                          << "guarding" << true;
        QTest::newRow("record links to /dev/zero") << "zero"
                                                   << "guarding" << true;
        QTest::newRow("legacy record is a FIFO") << "garbage"
                                                 << "fifo" << false;
    }
    void specialFilesNeverHoldTheGuardOff() {
        QFETCH(QString, current);
        QFETCH(QString, legacy);
        QFETCH(bool, hides);
        const QString suite = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/')
                              + AppGroupStore::suiteName;
        QVERIFY(QDir().mkpath(suite));
        SharedState record;
        record.guardEnabled = true;
        record.guardedBundleIDs = {QStringLiteral("org.example.Secret")};
        for (const auto& [kind, key] :
             {std::pair(current, AppGroupStore::stateKey), std::pair(legacy, AppGroupStore::legacyStateKey)}) {
            const QByteArray path = QFile::encodeName(suite + QLatin1Char('/') + key);
            ::unlink(path.constData());
            if (kind == u"fifo")
                QCOMPARE(::mkfifo(path.constData(), 0600), 0);
            else if (kind == u"zero")
                QCOMPARE(::symlink("/dev/zero", path.constData()), 0);
            else if (kind == u"garbage")
                QVERIFY(writeFile(QFile::decodeName(path), "not json"));
            else
                QVERIFY(writeFile(QFile::decodeName(path), encodeSharedState(record)));
        }
        auto secret = startClient({"--class", "SecretApp"});
        QVERIFY(secret);
        startProgram();
        if (hides)
            QTRY_VERIFY_WITH_TIMEOUT(probe_.iconic(secret->windows.first()), 10000);
        else  // past the legacy record: the unreadable one was kept
            QTRY_VERIFY_WITH_TIMEOUT(
                QFile::exists(suite + QLatin1Char('/') + AppGroupStore::stateKey + QStringLiteral(".unreadable")),
                10000);
        QVERIFY(program_->state() == QProcess::Running);
        QDir(suite).removeRecursively();
    }

    // Closed the way a user closes it, the program ends normally: exit status 0, and under the
    // sanitizers no leak report.
    void closingTheWindowExitsCleanly() {
        program_ = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));  // a real window on the X server
        program_->setProcessEnvironment(env);
        program_->setProcessChannelMode(QProcess::SeparateChannels);
        program_->start(QStringLiteral(VELMORA_PATH), {});
        QVERIFY(program_->waitForStarted(5000));
        const auto run = [](const QStringList& args) {
            QProcess wmctrl;
            wmctrl.start(QStringLiteral("wmctrl"), args);
            wmctrl.waitForFinished(5000);
            return wmctrl.readAllStandardOutput();
        };
        QTRY_VERIFY_WITH_TIMEOUT(run({QStringLiteral("-lx")}).contains("velmora.Velmora"), 15000);
        // wmctrl asks the window manager to close the window, which asks the program.
        run({QStringLiteral("-x"), QStringLiteral("-c"), QStringLiteral("velmora.Velmora")});
        QVERIFY(program_->waitForFinished(20000));
        const QByteArray errors = program_->readAllStandardError();
        QVERIFY2(!errors.contains("LeakSanitizer"), errors.constData());
        QCOMPARE(program_->exitStatus(), QProcess::NormalExit);
        QCOMPARE(program_->exitCode(), 0);
    }

private:
    QString applications() const { return data_.path() + QStringLiteral("/applications"); }

    void storeGuarding(const QStringList& ids, bool on = true) {
        SharedState record;
        record.guardEnabled = on;
        record.guardedBundleIDs = ids;
        QVERIFY(writeFile(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/')
                              + AppGroupStore::suiteName + QLatin1Char('/') + AppGroupStore::stateKey,
                          encodeSharedState(record)));
    }

    TestClient* startClient(const QStringList& args) {
        clients_.push_back(TestClient::start(args));
        return clients_.back().get();
    }

    void startProgram(const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
        program_ = std::make_unique<QProcess>();
        program_->setProcessEnvironment(env);
        program_->setProcessChannelMode(QProcess::ForwardedChannels);
        program_->start(QStringLiteral(VELMORA_PATH), {});
        QVERIFY(program_->waitForStarted(5000));
    }

    Probe probe_;
    QTemporaryDir data_;
    std::unique_ptr<QProcess> program_;
    std::vector<std::unique_ptr<TestClient>> clients_;
};

QTEST_GUILESS_MAIN(TestProgramGuard)
#include "test_program_guard.moc"
