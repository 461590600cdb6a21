/*
 * Checks which windows and applications WindowGuardService hides, restores and counts, working on
 * a FakeWorkspace instead of a real desktop. Each test fills its own workspace with applications,
 * builds a guard on it, and then either fires workspace events or calls hideAll() and
 * countVisible() directly. The event tests first hand the guard a FixedGuardState, which carries
 * the on/off switch and the guarded ids. Results are read back from the workspace: its hidden
 * flags, its lists of hide and restore requests, its observer count and its count of window list
 * calls.
 */
#include "FakeWorkspace.h"
#include "FixedGuardState.h"
#include "guard/WindowGuardService.h"

#include <QTest>

using Event = FakeWorkspace::Event;

// Qt Test runs the private slots as tests and pairs a slot with its rows by name: X_data() fills
// the table for X(). Rename both together, or the QFETCH calls find no data.
class TestWindowGuardService : public QObject {
    Q_OBJECT

private slots:
    void handlerHidesEveryInstanceOfGuardedApp_data() {
        QTest::addColumn<int>("event");
        QTest::newRow("launch") << int(Event::Launch);
        QTest::newRow("activation") << int(Event::Activate);
    }
    void handlerHidesEveryInstanceOfGuardedApp() {
        QFETCH(int, event);
        FakeWorkspace ws;
        const RunningApplication first = ws.addApp("org.example.Mail", 100);
        const RunningApplication second = ws.addApp("org.example.Mail", 101);
        // The control: a handler that hid everything on an event would pass the two Mail checks
        // and fail on this one.
        const RunningApplication other = ws.addApp("org.example.Editor", 200);
        WindowGuardService guard(ws);
        const FixedGuardState state(true, {"org.example.Mail"});
        guard.startObserving(state);

        // The notification names one instance; every instance goes.
        ws.fire(Event(event), second);

        QVERIFY(ws.isHidden(first));
        QVERIFY(ws.isHidden(second));
        QVERIFY(!ws.isHidden(other));
    }

    // Each row breaks one condition for hiding, while the test expects the same result for all of
    // them: no request whatsoever.
    void handlerLeavesAppAlone_data() {
        QTest::addColumn<bool>("guardOn");
        QTest::addColumn<QStringList>("guarded");
        QTest::addColumn<bool>("withApp");
        QTest::addColumn<QString>("notifiedID");
        QTest::newRow("not guarded") << true << QStringList{"org.example.Other"} << true << "org.example.Mail";
        QTest::newRow("guard off") << false << QStringList{"org.example.Mail"} << true << "org.example.Mail";
        // Mail is guarded and running here, yet the event carries nullopt, so an event without an
        // application must not set off a hide of whatever is guarded.
        QTest::newRow("no application") << true << QStringList{"org.example.Mail"} << false << "";
        // The guarded list and the notified application both hold an empty id, so a plain
        // comparison would match. The row demands that an empty id never counts as guarded.
        QTest::newRow("no identifier") << true << QStringList{""} << true << "";
        QTest::newRow("case differs") << true << QStringList{"org.example.mail"} << true << "org.example.Mail";
    }
    void handlerLeavesAppAlone() {
        QFETCH(bool, guardOn);
        QFETCH(QStringList, guarded);
        QFETCH(bool, withApp);
        QFETCH(QString, notifiedID);
        FakeWorkspace ws;
        ws.addApp("org.example.Mail", 100);
        const RunningApplication notified = ws.addApp(notifiedID, 101);
        WindowGuardService guard(ws);
        const FixedGuardState state(guardOn, guarded);
        guard.startObserving(state);

        ws.fire(Event::Launch, withApp ? std::optional(notified) : std::nullopt);
        ws.fire(Event::Activate, withApp ? std::optional(notified) : std::nullopt);

        // Looks at the requests rather than the hidden flags, so asking for the other running
        // instance (pid 100) would fail as well.
        QVERIFY(ws.hideRequests.isEmpty());
    }

    // No copy of the Guard: what the owner of the state changes counts at the next event.
    void handlerReadsTheStateAsItIsNow() {
        FakeWorkspace ws;
        const RunningApplication mail = ws.addApp("org.example.Mail", 100);
        const RunningApplication chat = ws.addApp("org.example.Chat", 200);
        WindowGuardService guard(ws);
        FixedGuardState state(true, {"org.example.Chat"});
        guard.startObserving(state);

        // Mail joins the list only after startObserving(), so the hide below can happen only if
        // the guard reads the caller's state when the event arrives.
        state.ids.append("org.example.Mail");
        ws.fire(Event::Launch, mail);
        QVERIFY(ws.isHidden(mail));

        // Chat stays in the guarded list; the switch alone must keep it on screen.
        state.on = false;
        ws.fire(Event::Activate, chat);
        QVERIFY(!ws.isHidden(chat));
    }

    void stopObservingIsHarmlessWhenIdle() {
        FakeWorkspace ws;
        WindowGuardService guard(ws);
        const FixedGuardState state;
        // Stopping comes before any start here, and twice in a row after one, so both idle cases
        // are covered.
        guard.stopObserving();
        guard.startObserving(state);
        guard.stopObserving();
        guard.stopObserving();
        QCOMPARE(ws.observerCount(), 0);
        QVERIFY(!guard.isObserving());
    }

    void startObservingTwiceKeepsOnePair() {
        FakeWorkspace ws;
        const RunningApplication app = ws.addApp("org.example.Mail", 100);
        WindowGuardService guard(ws);
        const FixedGuardState state(true, {"org.example.Mail"});
        guard.startObserving(state);
        guard.startObserving(state);
        // One start accounts for four observers; a second start that added its own on top would
        // give eight.
        QCOMPARE(ws.observerCount(), 4);
        QVERIFY(guard.isObserving());

        // One handler per event: the app is asked to hide once, not twice.
        ws.fire(Event::Launch, app);
        QCOMPARE(ws.hideRequests.size(), 1);
    }

    // A window hidden as one application's turns out to be another's.
    void reassignedWindowIsShownOnlyWhenItsApplicationIsNotGuarded_data() {
        QTest::addColumn<bool>("guardOn");
        QTest::addColumn<QString>("nowBelongsTo");
        QTest::addColumn<bool>("restored");
        QTest::newRow("unguarded application") << true << QString("org.example.Writer") << true;
        QTest::newRow("guarded application") << true << QString("org.example.Calc") << false;
        QTest::newRow("Guard switched off") << false << QString("org.example.Calc") << true;
    }
    void reassignedWindowIsShownOnlyWhenItsApplicationIsNotGuarded() {
        QFETCH(bool, guardOn);
        QFETCH(QString, nowBelongsTo);
        QFETCH(bool, restored);
        FakeWorkspace ws;
        const RunningApplication app = ws.addApp(nowBelongsTo, 100);
        WindowGuardService guard(ws);
        const FixedGuardState state(guardOn, {"org.example.Calc"});
        guard.startObserving(state);
        ws.fire(Event::Reassign, app);
        QCOMPARE(ws.restoreRequests, restored ? QList<quint64>{app.instanceKey} : QList<quint64>{});
        // The opposite outcome is checked too: a window that now belongs to a guarded application
        // is hidden instead of restored, so each row yields exactly one request of one kind.
        QCOMPARE(ws.hideRequests.size(), restored ? 0 : 1);
        guard.stopObserving();
        // With the observers gone the same event must add nothing, so the restore count stays at
        // what the first event left.
        ws.fire(Event::Reassign, app);
        QCOMPARE(ws.restoreRequests.size(), restored ? 1 : 0);
    }

    // The guard leaves its scope without stopObserving(), so its destructor has to remove the
    // observers. Otherwise the workspace would keep handlers that refer to a destroyed guard.
    void observersGoWithTheGuard() {
        FakeWorkspace ws;
        const FixedGuardState state;
        {
            WindowGuardService guard(ws);
            guard.startObserving(state);
        }
        QCOMPARE(ws.observerCount(), 0);
    }

    void hideSkipsInstancesAlreadyHidden() {
        FakeWorkspace ws;
        const RunningApplication shown = ws.addApp("org.example.Mail", 100);
        const RunningApplication hidden = ws.addApp("org.example.Mail", 101);
        ws.hidden[hidden.instanceKey] = true;
        WindowGuardService guard(ws);
        // Works without startObserving(). The id that is not running matches no instance and must
        // add no request.
        guard.hideAll({"org.example.Mail", "org.example.NotRunning"});
        QCOMPARE(ws.hideRequests, QList<quint64>{shown.instanceKey});
    }

    void countVisible_data() {
        QTest::addColumn<QList<OnScreenWindow>>("windows");
        QTest::addColumn<bool>("chatHidden");
        QTest::addColumn<int>("expected");
        // pid 100 and 101: two instances of Mail; 200: Chat; 300: not guarded; 999: no application.
        const auto w = [](std::optional<qint64> layer, std::optional<qint64> pid, std::optional<double> alpha = {}) {
            return OnScreenWindow{layer, pid, alpha};
        };
        QTest::newRow("no windows") << QList<OnScreenWindow>{} << false << 0;
        QTest::newRow("one window") << QList{w(0, 100)} << false << 1;
        // The count is of applications, not of windows or instances: three windows from pids 100,
        // 101 and 100 are all Mail and give 1.
        QTest::newRow("two instances count once") << QList{w(0, 100), w(0, 101), w(0, 100)} << false << 1;
        QTest::newRow("two applications") << QList{w(0, 100), w(0, 200)} << false << 2;
        QTest::newRow("not guarded") << QList{w(0, 300)} << false << 0;
        QTest::newRow("no application for pid") << QList{w(0, 999)} << false << 0;
        QTest::newRow("other layer") << QList{w(25, 100)} << false << 0;
        QTest::newRow("layer absent") << QList{w({}, 100)} << false << 0;
        QTest::newRow("owner absent") << QList{w(0, {})} << false << 0;
        // Cut to 32 bits, this pid becomes 100, which is Mail. Looked up at full width it finds
        // the extra Mail that countVisible() adds under the same number. Only rejecting it as out
        // of range gives 0.
        QTest::newRow("owner beyond 32 bits") << QList{w(0, (qint64(1) << 32) + 100)} << false << 0;
        QTest::newRow("nearly transparent") << QList{w(0, 100, 0.009)} << false << 0;
        // The threshold is inclusive: 0.01 counts, 0.009 above does not. Rows that give no opacity
        // count as visible.
        QTest::newRow("threshold opacity") << QList{w(0, 100, 0.01)} << false << 1;
        QTest::newRow("opaque") << QList{w(0, 100, 1.0)} << false << 1;
        QTest::newRow("transparent one, opaque other") << QList{w(0, 100, 0.0), w(0, 101, 0.5)} << false << 1;
        QTest::newRow("hidden application") << QList{w(0, 200)} << true << 0;
        // The window names its own instance: its process (300, Editor) also shows Chat.
        const auto owned = [](qint64 pid, RunningApplication owner) {
            OnScreenWindow window{0, pid, {}};
            window.owner = owner;
            return window;
        };
        // The 3 stands for the Chat that countVisible() adds as its third application. The hidden
        // rows set the flag under that Chat's instance key, so the order of the addApp calls
        // matters.
        const RunningApplication chatIn300{3, 300, "org.example.Chat"};
        QTest::newRow("window's own instance, not its process's") << QList{owned(300, chatIn300)} << false << 1;
        QTest::newRow("window's own instance hidden") << QList{owned(300, chatIn300)} << true << 0;
        // Pid 200 alone would lead to the guarded Chat; the owner named by the window takes
        // precedence, and Editor is not guarded.
        QTest::newRow("window's own instance not guarded")
            << QList{owned(200, RunningApplication{4, 200, "org.example.Editor"})} << false << 0;
        // Neither X-Res nor _NET_WM_PID: the desktop still knows whose window it is.
        const auto ownedWithoutPid = [](RunningApplication owner) {
            OnScreenWindow window{0, std::nullopt, {}};
            window.owner = owner;
            return window;
        };
        const RunningApplication chatWithoutPid{3, 0, "org.example.Chat"};
        QTest::newRow("no pid, guarded owner") << QList{ownedWithoutPid(chatWithoutPid)} << false << 1;
        QTest::newRow("no pid, guarded owner hidden") << QList{ownedWithoutPid(chatWithoutPid)} << true << 0;
        QTest::newRow("no pid, owner not guarded")
            << QList{ownedWithoutPid(RunningApplication{7, 0, "org.example.Editor"})} << false << 0;
    }
    void countVisible() {
        QFETCH(QList<OnScreenWindow>, windows);
        QFETCH(bool, chatHidden);
        QFETCH(int, expected);
        FakeWorkspace ws;
        ws.addApp("org.example.Mail", 100);
        ws.addApp("org.example.Mail", 101);
        const RunningApplication chat = ws.addApp("org.example.Chat", 200);
        ws.addApp("org.example.Editor", 300);
        ws.addApp("org.example.Mail", (qint64(1) << 32) + 100);  // only a pid out of range reaches it
        ws.hidden[chat.instanceKey] = chatHidden;
        ws.windows = windows;
        WindowGuardService guard(ws);
        QCOMPARE(guard.countVisible({"org.example.Mail", "org.example.Chat"}), expected);
    }

    // A visible Mail window is present, so the 0 comes from the empty id list, and it must be
    // reached before the workspace is asked for its windows.
    void countVisibleOfEmptyListAsksForNoWindowList() {
        FakeWorkspace ws;
        ws.addApp("org.example.Mail", 100);
        ws.addWindow(100);
        WindowGuardService guard(ws);
        QCOMPARE(guard.countVisible({}), 0);
        QCOMPARE(ws.windowListCalls, 0);
    }

    void unreadableWindowListCountsNothing() {
        FakeWorkspace ws;
        ws.addApp("org.example.Mail", 100);
        // An absent list, unlike an empty one, stands for a failed read. The guard must report 0
        // after a single attempt, without retrying.
        ws.windows.reset();
        WindowGuardService guard(ws);
        QCOMPARE(guard.countVisible({"org.example.Mail"}), 0);
        QCOMPARE(ws.windowListCalls, 1);
    }
};

QTEST_GUILESS_MAIN(TestWindowGuardService)
#include "test_window_guard_service.moc"
