// The real program when the parts around it fail: the window manager replaced, the session bus
// gone, the X server gone. None of it may stop the Guard while the program can still guard, and
// losing the display ends the program plainly.
#include "Probe.h"
#include "TestClient.h"

#include "state/AppGroupStore.h"
#include "state/SharedState.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QString recordPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/')
           + AppGroupStore::suiteName + QLatin1Char('/') + AppGroupStore::stateKey;
}

std::optional<SharedState> storedRecord() {
    QFile file(recordPath());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return decodeSharedState(file.readAll());
}

void store(bool guard) {
    SharedState record;
    record.guardEnabled = guard;
    record.guardedBundleIDs = {QStringLiteral("org.example.Secret")};
    QVERIFY(writeFile(recordPath(), encodeSharedState(record)));
}

QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(10000);
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// This environment, on another display.
QProcessEnvironment onDisplay(const QString& display) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    return env;
}

// Whether a client can connect to the display now.
bool acceptsConnections(const QString& display) {
    QProcess p;
    p.setProcessEnvironment(onDisplay(display));
    p.start(QStringLiteral("xdotool"), {QStringLiteral("getdisplaygeometry")});
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The program's main window, once it shows.
QString velmoraWindow(const QString& display = {}) {
    QStringList args{"search", "--onlyvisible", "--name", "^Velmora$"};
    QProcess p;
    if (!display.isEmpty())
        p.setProcessEnvironment(onDisplay(display));
    p.start(QStringLiteral("xdotool"), args);
    p.waitForFinished(10000);
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed().section(u'\n', 0, 0);
}

// A process of the test's own that prints one line when ready (a bus daemon, an X server).
struct Helper {
    QProcess process;
    QByteArray line;
    bool start(const QString& program, const QStringList& args) {
        process.start(program, args);
        if (!process.waitForStarted(5000))
            return false;
        QDeadlineTimer deadline(10000);
        while (!process.canReadLine() && !deadline.hasExpired())
            process.waitForReadyRead(100);
        line = process.readLine().trimmed();
        return !line.isEmpty();
    }
    ~Helper() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(3000);
        }
    }
};

}  // namespace

class TestProgramFaults : public QObject {
    Q_OBJECT
private slots:
    void init() {
        QVERIFY(probe_.ok());
        QVERIFY(data_.isValid());
        qputenv("XDG_DATA_DIRS", QFile::encodeName(data_.path()));
        QVERIFY(writeFile(data_.path() + QStringLiteral("/applications/org.example.Secret.desktop"),
                          "[Desktop Entry]\nType=Application\nName=Secret\nExec=secret\nStartupWMClass=SecretApp\n"));
    }

    void cleanup() {
        if (program_ && program_->state() != QProcess::NotRunning) {
            program_->kill();
            program_->waitForFinished(5000);
        }
        program_.reset();
        clients_.clear();
    }

    // The window manager dies and another takes over: the windows kept hidden stay hidden, and
    // new ones are hidden under the new manager.
    void windowManagerReplaced() {
        store(true);
        TestClient* secret = startClient({"--class", "SecretApp"});
        QVERIFY(secret);
        startProgram();
        QTRY_VERIFY_WITH_TIMEOUT(probe_.iconic(secret->windows.first()), 10000);

        const qint64 wm = windowManagerPid();
        QVERIFY(wm > 0);
        QVERIFY(probe_.frameOf(secret->windows.first()) != XCB_NONE);
        QCOMPARE(::kill(pid_t(wm), SIGKILL), 0);
        // The server gives the windows back to the root as the manager's connection closes.
        QTRY_COMPARE_WITH_TIMEOUT(probe_.frameOf(secret->windows.first()), xcb_window_t(XCB_NONE), 5000);

        const QString config =
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/openbox/rc.xml");
        // Stays for the tests after this one; the X server's end ends it.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("XDG_DATA_DIRS"));  // the system's, with openbox's themes
        windowManager_.setProcessEnvironment(env);
        windowManager_.setProcessChannelMode(QProcess::ForwardedChannels);
        windowManager_.start(QStringLiteral("openbox"), {"--sm-disable", "--config-file", config});
        QVERIFY(windowManager_.waitForStarted(5000));
        QTRY_COMPARE_WITH_TIMEOUT(windowManagerPid(), windowManager_.processId(), 10000);
        // Taken on by the new manager.
        QTRY_VERIFY_WITH_TIMEOUT(probe_.frameOf(secret->windows.first()) != XCB_NONE, 10000);

        QTRY_VERIFY_WITH_TIMEOUT(probe_.iconic(secret->windows.first()), 5000);
        const xcb_window_t late = secret->openWindow();
        QVERIFY(late);
        QTRY_VERIFY_WITH_TIMEOUT(probe_.iconic(late), 5000);
        QCOMPARE(program_->state(), QProcess::Running);
    }

    // The session bus is only for announcing changes and for screen readers: gone, a change the
    // user makes is still saved, and the Guard still hides.
    void sessionBusGoneThenChangeSaved() {
        store(false);
        Helper bus;
        QVERIFY(
            bus.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--nopidfile", "--print-address=1"}));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromLocal8Bit(bus.line));
        startProgram(env);
        QString window;
        QTRY_VERIFY_WITH_TIMEOUT(!(window = velmoraWindow()).isEmpty(), 20000);

        bus.process.kill();
        QVERIFY(bus.process.waitForFinished(5000));
        QTest::qWait(300);  // the program notices the bus is gone

        // The Guard switch, at the footer's right end.
        run(QStringLiteral("xdotool"), {"windowactivate", "--sync", window});
        run(QStringLiteral("xdotool"), {"mousemove", "--window", window, "335", "444", "click", "1"});
        QTRY_VERIFY_WITH_TIMEOUT(storedRecord() && storedRecord()->guardEnabled, 10000);
        QCOMPARE(storedRecord()->guardedBundleIDs, QStringList{QStringLiteral("org.example.Secret")});

        TestClient* secret = startClient({"--class", "SecretApp"});
        QVERIFY(secret);
        QTRY_VERIFY_WITH_TIMEOUT(probe_.iconic(secret->windows.first()), 5000);
        QCOMPARE(program_->state(), QProcess::Running);
    }

    // Without its display the program can neither guard nor show anything: it says so and ends,
    // with status 3, without a crash or a sanitizer's report.
    void xServerGoneEndsTheProgramPlainly() {
        store(true);
        Helper x;
        // -noreset: without it the server resets whenever its last client leaves, as each probe
        // below does, and a reset drops a connection still being set up (the program's own).
        QVERIFY(x.start(QStringLiteral("Xvfb"),
                        {"-displayfd", "1", "-screen", "0", "800x600x24", "-nolisten", "tcp", "-noreset"}));
        const QString display = QLatin1Char(':') + QString::fromLatin1(x.line);
        // The program is started only on a server that takes connections.
        QTRY_VERIFY_WITH_TIMEOUT(acceptsConnections(display), 10000);
        startProgram(onDisplay(display), QProcess::SeparateChannels);
        QDeadlineTimer shown(30000);
        while (velmoraWindow(display).isEmpty() && !shown.hasExpired() && program_->state() == QProcess::Running)
            QTest::qWait(100);
        QVERIFY2(!velmoraWindow(display).isEmpty(), program_->readAllStandardError().constData());

        x.process.kill();
        QVERIFY(program_->waitForFinished(10000));
        const QByteArray errors = program_->readAllStandardError();
        QVERIFY2(program_->exitStatus() == QProcess::NormalExit, errors.constData());
        QVERIFY2(program_->exitCode() == 3, errors.constData());
        QVERIFY2(errors.contains("velmora: lost the connection to the X server " + display.toLatin1()),
                 errors.constData());
        QVERIFY2(!errors.contains("Sanitizer"), errors.constData());
    }

private:
    TestClient* startClient(const QStringList& args) {
        clients_.push_back(TestClient::start(args));
        return clients_.back().get();
    }

    void startProgram(QProcessEnvironment env = QProcessEnvironment::systemEnvironment(),
                      QProcess::ProcessChannelMode channels = QProcess::ForwardedChannels) {
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));  // a real X client
        program_ = std::make_unique<QProcess>();
        program_->setProcessEnvironment(env);
        program_->setProcessChannelMode(channels);
        program_->start(QStringLiteral(VELMORA_PATH), {});
        QVERIFY(program_->waitForStarted(5000));
    }

    // The running window manager's process, as openbox names it on the root window; 0 when none.
    qint64 windowManagerPid() {
        const QString out = run(QStringLiteral("xprop"), {"-root", "_OPENBOX_PID"});
        return out.contains(u'=') ? out.section(u'=', 1).trimmed().toLongLong() : 0;
    }

    Probe probe_;
    QTemporaryDir data_;
    std::unique_ptr<QProcess> program_;
    std::vector<std::unique_ptr<TestClient>> clients_;
    QProcess windowManager_;
};

QTEST_GUILESS_MAIN(TestProgramFaults)
#include "test_program_faults.moc"
