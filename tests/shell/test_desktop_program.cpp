// The real program as a process on a private X server with openbox and a private session bus.
#include "FakeDefaultsSuite.h"
#include "files/DirectoryDefaultsSuite.h"
#include "state/AppGroupStore.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <sys/stat.h>

namespace {

// Each call opens a new store on the folder in the user's configuration directory, so a load after
// the program has written does not depend on a store object opened earlier in the test. Programs
// started by these tests inherit the same environment and so resolve the same directory.
AppGroupStore usersStore() {
    const QString dir =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' + AppGroupStore::suiteName;
    return AppGroupStore(DirectoryDefaultsSuite::open(dir), std::make_unique<CountingNotifier>());
}

// Saves a record built from defaults, so whatever else an earlier test or program left in the
// record is replaced along with the two switches. Call it before starting the program when the
// launch itself depends on them.
void storeSwitches(bool guard, bool protection) {
    SharedState r;
    r.guardEnabled = guard;
    r.appQuitProtectionEnabled = protection;
    usersStore().save(r);
}

// The child gets a copy of the test's environment. If a platform override stayed in it, the
// program could run without X windows, and xdotool would find nothing to wait for.
QProcessEnvironment programEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));  // the real X server, not offscreen
    return env;
}

// Runs a tool to its end and returns its standard output.
QString run(const QString& program, const QStringList& args, int* exitCode = nullptr) {
    QProcess p;
    p.start(program, args);
    // The limit is 20 seconds, so a tool that hangs cannot hold up the whole test run.
    p.waitForFinished(20000);
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// The viewable windows titled exactly "Velmora" (the main window, and the alert when it is up).
QStringList velmoraWindows() {
    // The search takes a regular expression: without the anchors, a window whose title merely
    // contains the word would be counted too. It prints one window id per line.
    const QString out = run(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--name", "^Velmora$"});
    // Splitting an empty string gives a list with one empty entry, which callers would read as one
    // window, so empty output is turned into an empty list first.
    return out.isEmpty() ? QStringList{} : out.split(u'\n');
}

// Runs the program to its end and returns its exit code. A timeout or a crash gives -1, which
// cannot be mistaken for the codes 0, 1 and 2 the tests look for. A launch that stays on as an
// instance of its own therefore shows up as -1.
int runVelmora(const QStringList& args) {
    QProcess p;
    p.setProcessEnvironment(programEnvironment());
    // The child's output goes straight to the test's own output, where it helps to explain a
    // failure. It cannot be read back afterwards, which is why runVelmoraCapturing leaves this
    // setting out.
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QStringLiteral(VELMORA_PATH), args);
    if (!p.waitForFinished(20000))
        return -1;
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// The first instance, started and shown.
struct Program {
    QProcess process;
    // Window id as xdotool prints it, empty until waitShown has succeeded. key and closeWindow
    // need it, so they may be called only after that.
    QString window;

    // Returns as soon as the start is requested; the window is not up yet, so tests call waitShown
    // next.
    explicit Program(const QProcessEnvironment& env = programEnvironment()) {
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(QStringLiteral(VELMORA_PATH), {});
    }
    // Polls until a window with the right title is visible and keeps the first id found. Returns
    // false if the process does not start or nothing shows within 20 seconds.
    bool waitShown() {
        if (!process.waitForStarted())
            return false;
        QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired()) {
            const QStringList ws = velmoraWindows();
            if (!ws.isEmpty()) {
                window = ws.constFirst();
                return true;
            }
            // Waits in the event loop instead of sleeping, so the test's own bus objects can still
            // answer calls the program makes while it starts.
            QTest::qWait(50);
        }
        return false;
    }
    // Keys sent without a window id go to whatever has the focus, so the main window is activated
    // first, and --sync waits until that has happened.
    void key(const QString& keys) {
        run(QStringLiteral("xdotool"), {"windowactivate", "--sync", window});
        run(QStringLiteral("xdotool"), {"key", "--clearmodifiers", keys});
    }
    // Asks the window manager to close the window, as its close button would, so the program
    // receives a close request and can decide what to do. With -i the argument is taken as a
    // window id, not a title.
    void closeWindow() { run(QStringLiteral("wmctrl"), {"-i", "-c", window}); }
    // Also runs when a failed check returns early from a test. A program left behind would still
    // be the running instance, and the launches of the next test would reach it instead of
    // starting their own.
    ~Program() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
};

class SignalCounter : public QObject {
    Q_OBJECT
public:
    // Rises only while the test's event loop runs, so tests wait for it with the QTRY macros.
    int count = 0;
public slots:
    void hit() { ++count; }
};

// The desktop's notification service, on the test's own bus connection: counts what it is sent.
class FakeNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // Lives as long as the test object, so it gathers summaries from several tests; a test that
    // compares it has to clear it first.
    QStringList summaries;
public slots:
    // The parameter types form the D-Bus signature callers use, so changing one would stop the
    // calls from reaching this slot. The result is the notification's id: the first gets 1, the
    // second 2, and 0 is not handed out.
    uint Notify(const QString&, uint, const QString&, const QString& summary, const QString&, const QStringList&,
                const QVariantMap&, int) {
        summaries << summary;
        return uint(summaries.size());
    }
};

struct Run {
    // Stays -1 when the program has to be killed after the timeout, the same value a crash gives.
    int status = -1;
    QByteArray standardError;
};

// Runs the program to its end; a crash is status -1.
Run runVelmoraCapturing(const QStringList& args) {
    QProcess p;
    p.setProcessEnvironment(programEnvironment());
    p.start(QStringLiteral(VELMORA_PATH), args);
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardError()};
}

}  // namespace

class TestDesktopProgram : public QObject {
    Q_OBJECT

    FakeNotifications notifications_;

private slots:
    // Ours before any test makes the bus start the desktop's own notification service.
    void initTestCase() {
        QDBusConnection bus = QDBusConnection::sessionBus();
        // Fails if something else on the bus already owns the name. Tests that count notices would
        // then see none, so the whole run stops here.
        QVERIFY(bus.registerService(QStringLiteral("org.freedesktop.Notifications")));
        QVERIFY(bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &notifications_,
                                   QDBusConnection::ExportAllSlots));
    }

    // Qt Test calls this before each test function and each data row, so a row starts with both
    // switches off whatever the one before it stored.
    void init() { storeSwitches(false, false); }

    void secondLaunchBringsTheFirstForward() {
        storeSwitches(true, false);  // the Guard keeps it running with its window closed
        Program first;
        QVERIFY(first.waitShown());
        first.closeWindow();
        // The window has to be gone first; otherwise the later wait for a visible window would be
        // satisfied by the one still closing.
        QTRY_VERIFY_WITH_TIMEOUT(velmoraWindows().isEmpty(), 10000);
        QCOMPARE(first.process.state(), QProcess::Running);

        // Exit code 0 within the time limit means the second process handed over and ended instead
        // of becoming an instance itself.
        QCOMPARE(runVelmora({}), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!velmoraWindows().isEmpty(), 10000);
        QCOMPARE(first.process.state(), QProcess::Running);
    }

    // One prep from a second process reaches the running instance: it switches the Guard on,
    // writes the record once and announces it twice (the write, the prep). Asking again and
    // again, from anywhere on the bus, rewrites nothing, and its announcements are coalesced.
    void actionReachesTheRunningInstance() {
        storeSwitches(false, false);
        Program first;
        QVERIFY(first.waitShown());
        QDBusConnection bus = QDBusConnection::sessionBus();
        QVERIFY(bus.isConnected());
        SignalCounter changes;
        // The empty service name accepts the signal from any sender. The connection has to be in
        // place before the prep is sent, or its announcements would be missed and the count of 2
        // never reached.
        QVERIFY(bus.connect(QString(), QStringLiteral("/com/orrinvale/Velmora"),
                            QStringLiteral("com.orrinvale.Velmora"), QStringLiteral("stateChanged"), &changes,
                            SLOT(hit())));
        QCOMPARE(runVelmora({"--action", "prep"}), 0);
        QTRY_COMPARE_WITH_TIMEOUT(changes.count, 2, 10000);
        QVERIFY(usersStore().load().guardEnabled);
        const QByteArray recordFile =
            QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/'
                              + AppGroupStore::suiteName + u'/' + AppGroupStore::stateKey);
        struct stat before {};
        // Taken after both announcements have arrived, so the one expected write is already on
        // disk and anything that differs later comes from the burst.
        QCOMPARE(::stat(recordFile.constData(), &before), 0);

        // The calls are sent without waiting for replies in between, so they reach the program
        // close together as a burst. Waiting for each in turn would spread them out.
        QList<QDBusPendingCall> calls;
        for (int i = 0; i < 200; ++i) {
            QDBusMessage call = QDBusMessage::createMethodCall(
                QStringLiteral("com.orrinvale.Velmora"), QStringLiteral("/com/orrinvale/Velmora"),
                QStringLiteral("org.freedesktop.Application"), QStringLiteral("ActivateAction"));
            call << QStringLiteral("prep") << QVariantList() << QVariantMap();
            calls << bus.asyncCall(call);
        }
        for (QDBusPendingCall& c : calls)
            c.waitForFinished();
        // At least one further announcement has to come, and the half second after it lets late
        // ones in before the upper limit is checked.
        QTRY_VERIFY_WITH_TIMEOUT(changes.count > 2, 10000);
        QTest::qWait(500);
        // The limit is 2 from the first prep plus 20 for the burst, 22 in all. One announcement
        // per request would make 202.
        QVERIFY2(changes.count <= 2 + 20, qPrintable(QString::number(changes.count)));
        struct stat after {};
        QCOMPARE(::stat(recordFile.constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);  // written by replacing the file: not replaced
        QCOMPARE(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        QCOMPARE(first.process.state(), QProcess::Running);
        // An unknown action ends with 2, the code for refused arguments, even while an instance is
        // running.
        QCOMPARE(runVelmora({"--action", "no-such"}), 2);
    }

    // An unknown action's name comes back in the error, cut short: whoever sends megabytes does
    // not get them back.
    void unknownActionNameIsCutInTheReply() {
        Program first;
        QVERIFY(first.waitShown());
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("com.orrinvale.Velmora"), QStringLiteral("/com/orrinvale/Velmora"),
            QStringLiteral("org.freedesktop.Application"), QStringLiteral("ActivateAction"));
        // The name is 1,048,576 characters long. The empty list and map complete the arguments
        // ActivateAction takes, so the call fails over the name and not over its signature.
        call << QString(1 << 20, QLatin1Char('x')) << QVariantList() << QVariantMap();
        const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 10000);
        QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
        QCOMPARE(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
        QVERIFY(reply.errorMessage().startsWith(QStringLiteral("No such action: xxx")));
        // The limit covers the whole message, including the fixed words in front of the name.
        QVERIFY2(reply.errorMessage().size() < 200, qPrintable(QString::number(reply.errorMessage().size())));
    }

    // Another program holding Velmora's bus name is not handed anything: a launch says so and
    // fails, with or without an action.
    void aNameHeldByAnotherProgramIsNotTrusted() {
        QDBusConnection bus = QDBusConnection::sessionBus();
        // The test's own connection takes the name, so to a launched program the owner is a live
        // process that is not Velmora.
        QVERIFY(bus.registerService(QStringLiteral("com.orrinvale.Velmora")));
        for (const QStringList& args : {QStringList{}, QStringList{"--action", "guard-on"}}) {
            const Run run = runVelmoraCapturing(args);
            // Status 1 sets this failure apart from refused arguments, which end with 2.
            QVERIFY2(run.status == 1, qPrintable(QString::number(run.status)));
            QVERIFY2(run.standardError.contains("another program"), run.standardError.constData());
        }
        QVERIFY(velmoraWindows().isEmpty());
        // The name has to be given back, or launches in the tests that follow would find it taken
        // and fail the same way.
        QVERIFY(bus.unregisterService(QStringLiteral("com.orrinvale.Velmora")));
    }

    // Qt's own options are refused like any unknown option, before they can act: no crash, no
    // instance on another display or without a window.
    void qtOptionsAreRefused_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("-display") << QStringList{"-display", ":99"};
        QTest::newRow("-platform") << QStringList{"-platform", "offscreen"};
        QTest::newRow("-style") << QStringList{"-style", "Fusion"};
        QTest::newRow("-platformtheme") << QStringList{"-platformtheme", "gtk3"};
    }
    void qtOptionsAreRefused() {
        QFETCH(QStringList, args);
        const Run run = runVelmoraCapturing(args);
        QCOMPARE(run.status, 2);
        // Only the option itself is looked for: with "-display" and ":99" the message has to name
        // "-display".
        QVERIFY2(run.standardError.contains("unknown argument: " + args.first().toUtf8()),
                 run.standardError.constData());
        QVERIFY(velmoraWindows().isEmpty());
    }

    // Only a close that keeps the program running says it goes on in the background: a
    // termination signal with the Guard on ends it without a word.
    void backgroundNoticeOnlyWhenItKeepsRunning_data() {
        QTest::addColumn<bool>("terminate");
        QTest::newRow("window closed: it keeps running") << false;
        QTest::newRow("termination signal: it ends") << true;
    }
    void backgroundNoticeOnlyWhenItKeepsRunning() {
        QFETCH(bool, terminate);
        // Tests that ran earlier may have closed a window with the Guard on and left summaries
        // here, which would spoil both the empty and the one-entry comparison.
        notifications_.summaries.clear();
        FakeNotifications& notifications = notifications_;
        storeSwitches(true, false);
        {
            Program program;
            QVERIFY(program.waitShown());
            if (terminate) {
                program.process.terminate();
                QVERIFY(program.process.waitForFinished(10000));
                QCOMPARE(program.process.exitCode(), 0);
                // A notice sent just before the end could still be on its way; comparing at once
                // would pass before it arrived.
                QTest::qWait(500);
                QCOMPARE(notifications.summaries, QStringList{});
            } else {
                program.closeWindow();
                QTRY_COMPARE_WITH_TIMEOUT(notifications.summaries.size(), 1, 10000);
                QCOMPARE(program.process.state(), QProcess::Running);
            }
        }
    }

    void quitByKeyboard_data() {
        QTest::addColumn<bool>("guard");
        QTest::addColumn<bool>("protection");
        QTest::addColumn<bool>("refused");
        QTest::newRow("both on: alert, stays") << true << true << true;
        QTest::newRow("protection off: quits") << true << false << false;
        QTest::newRow("Guard off: quits") << false << true << false;
    }
    void quitByKeyboard() {
        QFETCH(bool, guard);
        QFETCH(bool, protection);
        QFETCH(bool, refused);
        storeSwitches(guard, protection);
        Program program;
        QVERIFY(program.waitShown());
        program.key(QStringLiteral("ctrl+q"));
        if (refused) {
            // The alert carries the same title as the main window, so the list grows from one
            // entry to two when it appears.
            QTRY_COMPARE_WITH_TIMEOUT(velmoraWindows().size(), 2, 10000);  // the window and the alert
            // Gives a quit that wrongly follows the alert time to happen before the process state
            // is checked.
            QTest::qWait(300);
            QCOMPARE(program.process.state(), QProcess::Running);
            // Sent without program.key, which would activate the main window first; this way
            // Return goes to the alert that has the focus.
            run(QStringLiteral("xdotool"), {"key", "Return"});
            QTRY_COMPARE_WITH_TIMEOUT(velmoraWindows().size(), 1, 10000);
            QCOMPARE(program.process.state(), QProcess::Running);
        } else {
            QVERIFY(program.process.waitForFinished(10000));
            QCOMPARE(program.process.exitStatus(), QProcess::NormalExit);
            QCOMPARE(program.process.exitCode(), 0);
        }
    }

    void closingTheWindow_data() {
        QTest::addColumn<bool>("guard");
        QTest::newRow("Guard off: the program ends") << false;
        QTest::newRow("Guard on: it keeps running") << true;
    }
    void closingTheWindow() {
        QFETCH(bool, guard);
        // Protection stays off in both rows, so the Guard alone decides whether closing the window
        // ends the program.
        storeSwitches(guard, false);
        Program program;
        QVERIFY(program.waitShown());
        program.closeWindow();
        if (guard) {
            QTRY_VERIFY_WITH_TIMEOUT(velmoraWindows().isEmpty(), 10000);
            // The window disappears before a program that is ending has exited, so its state is
            // checked only after a pause.
            QTest::qWait(500);
            QCOMPARE(program.process.state(), QProcess::Running);
        } else {
            QVERIFY(program.process.waitForFinished(10000));
            QCOMPARE(program.process.exitCode(), 0);
        }
    }

    // Without a session bus the lock in the runtime folder keeps the one instance.
    void withoutABusASecondInstanceRefuses() {
        QProcessEnvironment env = programEnvironment();
        // The address points to a socket that does not exist, so connecting fails. With the
        // variable merely removed, the D-Bus library could still find a session bus by other
        // means.
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/bus"));
        Program first(env);
        QVERIFY(first.waitShown());
        // Started by hand because it needs the same changed environment as the first one and its
        // error output has to be read.
        QProcess second;
        second.setProcessEnvironment(env);
        second.start(QStringLiteral(VELMORA_PATH), {});
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitCode(), 1);
        QVERIFY(second.readAllStandardError().contains("already running"));
        QCOMPARE(first.process.state(), QProcess::Running);
    }

    void terminationSignalEndsCleanly() {
        Program program;
        QVERIFY(program.waitShown());
        program.process.terminate();
        QVERIFY(program.process.waitForFinished(10000));
        // An unhandled SIGTERM would be reported as a crash exit, so a normal exit shows that the
        // program caught the signal and left by its own path.
        QCOMPARE(program.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.process.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestDesktopProgram)
#include "test_desktop_program.moc"
