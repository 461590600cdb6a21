/*
 * Checks WindowGuardService and GuardPolicy against a FakeWorkspace, so that no display server is
 * involved. A test fills the fake with applications and windows, calls the service or fires a
 * workspace event, then reads what reached the fake (policy, hide requests, list calls) or which
 * signal the service sent. Workspace, guard and state are locals made anew for each test or data
 * row, so rows share nothing. The workspace is declared before the guard and so outlives it, which
 * matters because a dying guard still takes its observers off the workspace.
 */
#include "FakeWorkspace.h"
#include "FixedGuardState.h"
#include "guard/WindowGuardService.h"

#include <QSignalSpy>
#include <QTest>

using Event = FakeWorkspace::Event;

// Qt Test runs a slot ending in _data first, then the slot of the same name once for each row. The
// column names and types there must match the QFETCH lines, or the row fails at run time.
class TestWindowGuardService : public QObject {
    Q_OBJECT

private slots:
    // The one answer to "does the Guard hide this application's windows".
    void policyGuards_data() {
        QTest::addColumn<bool>("on");
        QTest::addColumn<QStringList>("guarded");
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("expected");
        const QStringList mail{"org.example.Mail"};
        QTest::newRow("listed") << true << mail << "org.example.Mail" << true;
        QTest::newRow("not listed") << true << mail << "org.example.Chat" << false;
        QTest::newRow("Guard off") << false << mail << "org.example.Mail" << false;
        // IDs compare by exact letter case: Mail is listed, mail is not.
        QTest::newRow("case differs") << true << mail << "org.example.mail" << false;
        QTest::newRow("no application") << true << QStringList{""} << "" << false;
        // The listed ID is a prefix of the one asked about, so matching by startsWith instead of
        // the whole ID would guard the helper too.
        QTest::newRow("prefix only") << true << mail << "org.example.Mail.Helper" << false;
        // Canonically equivalent IDs are one ID, as the service's list has them.
        QTest::newRow("listed decomposed, asked composed")
            << true << QStringList{"org.example.Cafe\u0301"} << "org.example.Caf\u00e9" << true;
        // The reverse of the row above. Composing only the asked ID would pass here and fail
        // there; composing only the listed IDs would do the opposite. Both sides have to be
        // normalised.
        QTest::newRow("listed composed, asked decomposed")
            << true << QStringList{"org.example.Caf\u00e9"} << "org.example.Cafe\u0301" << true;
        // The IDs do match once normalised, so the false can only come from the switch.
        QTest::newRow("decomposed, Guard off")
            << false << QStringList{"org.example.Cafe\u0301"} << "org.example.Caf\u00e9" << false;
    }
    void policyGuards() {
        QFETCH(bool, on);
        QFETCH(QStringList, guarded);
        QFETCH(QString, id);
        QFETCH(bool, expected);
        const GuardPolicy policy(on, guarded);
        QCOMPARE(policy.guards(id), expected);
        // A window that may be either application is guarded when either is.
        QCOMPARE(policy.guardsAny({"org.example.Unlisted", id}), expected);
        // With no candidate application the answer is no, even in rows where the Guard is on and
        // the ID is listed.
        QVERIFY(!policy.guardsAny({}));
    }

    // The order of the list and the Unicode form of an ID do not count; the switch and the letter
    // case do. The comparisons of ws.policy in theWorkspaceFollowsTheState rely on this equality.
    void policiesEqualAsTheirIdsDo() {
        QVERIFY(GuardPolicy(true, {"b", "a"}) == GuardPolicy(true, {"a", "b"}));
        QVERIFY(GuardPolicy(true, {"Cafe\u0301"}) == GuardPolicy(true, {"Caf\u00e9"}));
        QVERIFY(!(GuardPolicy(true, {"a"}) == GuardPolicy(false, {"a"})));
        QVERIFY(!(GuardPolicy(true, {"a"}) == GuardPolicy(true, {"A"})));
    }

    // The workspace enforces the Guard: it hears the switch and the list as the state has them
    // whenever the guard starts, the list changes, or the guard stops.
    void theWorkspaceFollowsTheState() {
        FakeWorkspace ws;
        WindowGuardService guard(ws);
        FixedGuardState state(true, {"org.example.Mail"});
        guard.startObserving(state);
        QCOMPARE(ws.policy, GuardPolicy(true, {"org.example.Mail"}));
        // Changing the list hands nothing over by itself; the hideAll call that follows brings the
        // new policy to the workspace.
        state.ids.append("org.example.Chat");
        guard.hideAll(state.ids);
        QCOMPARE(ws.policy, GuardPolicy(true, {"org.example.Mail", "org.example.Chat"}));
        guard.stopObserving();
        QCOMPARE(ws.policy, GuardPolicy());
        // One policy each for the start, hideAll and the stop. A fourth would mean that some step
        // hands it over twice.
        QCOMPARE(ws.handedPolicies.size(), 3);
    }

    // A workspace that hides a guarded window itself, and whose window manager answers later: the
    // guard asks nothing more of it for the launch or the activation it reports.
    void oneLaunchIsOneHideRequest_data() {
        // The enumerator travels as an int and is cast back before it is fired, so Event needs no
        // metatype of its own.
        QTest::addColumn<int>("event");
        QTest::newRow("launch") << int(Event::Launch);
        QTest::newRow("activation") << int(Event::Activate);
    }
    void oneLaunchIsOneHideRequest() {
        QFETCH(int, event);
        FakeWorkspace ws;
        ws.answersLater = true;
        WindowGuardService guard(ws);
        const FixedGuardState state(true, {"org.example.Mail"});
        guard.startObserving(state);
        const RunningApplication mail = ws.addApp("org.example.Mail", 100);
        const RunningApplication editor = ws.addApp("org.example.Editor", 200);

        ws.fire(Event(event), mail);
        ws.fire(Event(event), editor);

        // The whole list is compared: one entry, for Mail. A second request made by the guard
        // would add an entry, and so would a request for the unguarded Editor.
        QCOMPARE(ws.hideRequests, QList<quint64>{mail.instanceKey});
        QCOMPARE(ws.runningCalls, 0);
    }

    // What may change the count of guarded windows on screen asks for a recount; nothing else.
    void guardedReportsAskForARecount_data() {
        QTest::addColumn<int>("event");
        QTest::addColumn<bool>("guardOn");
        QTest::addColumn<QStringList>("guarded");
        QTest::addColumn<bool>("withApp");
        QTest::addColumn<bool>("recount");
        const QStringList mail{"org.example.Mail"};
        QTest::newRow("launch") << int(Event::Launch) << true << mail << true << true;
        QTest::newRow("activation") << int(Event::Activate) << true << mail << true << true;
        QTest::newRow("shown or hidden") << int(Event::ShownChanged) << true << mail << true << true;
        QTest::newRow("reassigned: the workspace has settled it")
            << int(Event::Reassign) << true << mail << true << false;
        // Mail reports its launch while only Chat is listed.
        QTest::newRow("not guarded") << int(Event::Launch) << true << QStringList{"org.example.Chat"} << true << false;
        QTest::newRow("Guard off") << int(Event::ShownChanged) << false << mail << true << false;
        QTest::newRow("no application") << int(Event::Launch) << true << mail << false << false;
        QTest::newRow("case differs") << int(Event::Launch) << true << QStringList{"org.example.mail"} << true << false;
    }
    void guardedReportsAskForARecount() {
        QFETCH(int, event);
        QFETCH(bool, guardOn);
        QFETCH(QStringList, guarded);
        QFETCH(bool, withApp);
        QFETCH(bool, recount);
        FakeWorkspace ws;
        const RunningApplication mail = ws.addApp("org.example.Mail", 100);
        WindowGuardService guard(ws);
        const FixedGuardState state(guardOn, guarded);
        guard.startObserving(state);
        // The spy is attached after startObserving, so only what the fired event causes is
        // counted.
        QSignalSpy spy(&guard, &WindowGuardService::guardedShownChanged);
        // The explicit std::optional is needed: a RunningApplication and std::nullopt have no
        // common type for the conditional operator.
        ws.fire(Event(event), withApp ? std::optional(mail) : std::nullopt);
        QCOMPARE(spy.size(), recount ? 1 : 0);
    }

    // No copy of the Guard: what the owner of the state changes counts at the next report.
    void reportsReadTheStateAsItIsNow() {
        FakeWorkspace ws;
        const RunningApplication mail = ws.addApp("org.example.Mail", 100);
        WindowGuardService guard(ws);
        FixedGuardState state(true, {"org.example.Chat"});
        guard.startObserving(state);
        QSignalSpy spy(&guard, &WindowGuardService::guardedShownChanged);

        // Neither startObserving nor hideAll is called after this change, so the recount below can
        // only come from reading the state anew when the report arrives.
        state.ids.append("org.example.Mail");
        ws.fire(Event::ShownChanged, mail);
        QCOMPARE(spy.size(), 1);
        state.on = false;
        ws.fire(Event::ShownChanged, mail);
        // The spy's size accumulates: it stays at the 1 from the first report because the second,
        // with the Guard off, adds nothing.
        QCOMPARE(spy.size(), 1);
    }

    void stopObservingIsHarmlessWhenIdle() {
        FakeWorkspace ws;
        WindowGuardService guard(ws);
        const FixedGuardState state;
        // Stopping comes before any start here, and twice in a row below; neither may fail or
        // leave an observer behind.
        guard.stopObserving();
        guard.startObserving(state);
        guard.stopObserving();
        guard.stopObserving();
        QCOMPARE(ws.observerCount(), 0);
        QVERIFY(!guard.isObserving());
    }

    void startObservingTwiceKeepsOneConnectionEach() {
        FakeWorkspace ws;
        const RunningApplication app = ws.addApp("org.example.Mail", 100);
        WindowGuardService guard(ws);
        const FixedGuardState state(true, {"org.example.Mail"});
        guard.startObserving(state);
        guard.startObserving(state);
        // Three observers is the full set for one start; a second start that added its own would
        // make six.
        QCOMPARE(ws.observerCount(), 3);
        QVERIFY(guard.isObserving());

        QSignalSpy spy(&guard, &WindowGuardService::guardedShownChanged);
        ws.fire(Event::ShownChanged, app);
        QCOMPARE(spy.size(), 1);
    }

    void observersGoWithTheGuard() {
        FakeWorkspace ws;
        const FixedGuardState state;
        {
            // The guard ends with the block, without stopObserving. An observer left behind would
            // let the workspace, which lives on, call into a destroyed object.
            WindowGuardService guard(ws);
            guard.startObserving(state);
        }
        QCOMPARE(ws.observerCount(), 0);
    }

    void hideSkipsInstancesAlreadyHidden() {
        FakeWorkspace ws;
        const RunningApplication shown = ws.addApp("org.example.Mail", 100);
        const RunningApplication hidden = ws.addApp("org.example.Mail", 101);
        // Hidden is kept per instance key, not per ID: both instances are Mail, yet only pid 101
        // is hidden.
        ws.hidden[hidden.instanceKey] = true;
        WindowGuardService guard(ws);
        // Hiding works without startObserving, and an ID with no running instance adds no request.
        guard.hideAll({"org.example.Mail", "org.example.NotRunning"});
        QCOMPARE(ws.hideRequests, QList<quint64>{shown.instanceKey});
    }

    void countVisible_data() {
        QTest::addColumn<QList<OnScreenWindow>>("windows");
        QTest::addColumn<bool>("chatHidden");
        // The expected number counts applications, not windows or instances.
        QTest::addColumn<int>("expected");
        // pid 100 and 101: two instances of Mail; 200: Chat; 300: not guarded; 999: no application.
        const auto w = [](std::optional<bool> ordinary, std::optional<qint64> pid, std::optional<double> opacity = {}) {
            return OnScreenWindow{ordinary, pid, opacity};
        };
        QTest::newRow("no windows") << QList<OnScreenWindow>{} << false << 0;
        QTest::newRow("one window") << QList{w(true, 100)} << false << 1;
        QTest::newRow("two instances count once") << QList{w(true, 100), w(true, 101), w(true, 100)} << false << 1;
        QTest::newRow("two applications") << QList{w(true, 100), w(true, 200)} << false << 2;
        QTest::newRow("not guarded") << QList{w(true, 300)} << false << 0;
        QTest::newRow("no application for pid") << QList{w(true, 999)} << false << 0;
        QTest::newRow("not an application's own window") << QList{w(false, 100)} << false << 0;
        // An empty optional means unknown, which is distinct from false but is not counted either.
        QTest::newRow("kind of window unknown") << QList{w({}, 100)} << false << 0;
        QTest::newRow("owner absent") << QList{w(true, {})} << false << 0;
        // The pid is 4294967396, which cut to 32 bits would be 100, a Mail instance. countVisible
        // also registers Mail under the full number, so a lookup at full width would find it too;
        // 0 requires rejecting the pid beforehand.
        QTest::newRow("owner beyond 32 bits") << QList{w(true, (qint64(1) << 32) + 100)} << false << 0;
        QTest::newRow("nearly transparent") << QList{w(true, 100, 0.009)} << false << 0;
        // The limit is inclusive: 0.01 counts and 0.009 does not. Rows that give no opacity count
        // as visible.
        QTest::newRow("threshold opacity") << QList{w(true, 100, 0.01)} << false << 1;
        QTest::newRow("opaque") << QList{w(true, 100, 1.0)} << false << 1;
        QTest::newRow("transparent one, opaque other") << QList{w(true, 100, 0.0), w(true, 101, 0.5)} << false << 1;
        QTest::newRow("hidden application") << QList{w(true, 200)} << true << 0;
        // Listed decomposed (see countVisible below), running composed.
        QTest::newRow("canonically equivalent ID") << QList{w(true, 400)} << false << 1;
        // The window names its own instance: its process (300, Editor) also shows Chat.
        const auto owned = [](qint64 pid, RunningApplication owner) {
            OnScreenWindow window{true, pid, {}};
            window.owner = owner;
            return window;
        };
        // The 3 is the instance key. Chat is the third application added in countVisible, and the
        // hidden rows depend on this key matching, so keep the addApp calls there in order.
        const RunningApplication chatIn300{3, 300, "org.example.Chat"};
        QTest::newRow("window's own instance, not its process's") << QList{owned(300, chatIn300)} << false << 1;
        QTest::newRow("window's own instance hidden") << QList{owned(300, chatIn300)} << true << 0;
        // By its process, 200, this window would be Chat's and count; the owner named by the
        // window takes precedence, so the result is 0.
        QTest::newRow("window's own instance not guarded")
            << QList{owned(200, RunningApplication{4, 200, "org.example.Editor"})} << false << 0;
        // Neither X-Res nor _NET_WM_PID: the desktop still knows whose window it is.
        const auto ownedWithoutPid = [](RunningApplication owner) {
            // Unlike the "owner absent" row, which has neither pid nor owner and counts 0, these
            // windows lack only the pid.
            OnScreenWindow window{true, std::nullopt, {}};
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
        ws.addApp("org.example.Caf\u00e9", 400);
        ws.hidden[chat.instanceKey] = chatHidden;
        ws.windows = windows;
        WindowGuardService guard(ws);
        // The guard is never started: the count follows the list passed in, not an observed state.
        // Editor is left out of it on purpose, for the unguarded rows.
        QCOMPARE(guard.countVisible({"org.example.Mail", "org.example.Chat", "org.example.Cafe\u0301"}), expected);
    }

    void countVisibleOfEmptyListAsksForNoWindowList() {
        FakeWorkspace ws;
        ws.addApp("org.example.Mail", 100);
        // With a Mail window present, the 0 below comes from the empty list of IDs and not from an
        // empty screen.
        ws.addWindow(100);
        WindowGuardService guard(ws);
        QCOMPARE(guard.countVisible({}), 0);
        QCOMPARE(ws.windowListCalls, 0);
    }

    void unreadableWindowListCountsNothing() {
        FakeWorkspace ws;
        ws.addApp("org.example.Mail", 100);
        // Resetting the optional stands for a window list that could not be read, as opposed to
        // one that was read and is empty.
        ws.windows.reset();
        WindowGuardService guard(ws);
        QCOMPARE(guard.countVisible({"org.example.Mail"}), 0);
        // The list was asked for once and not again after the failure.
        QCOMPARE(ws.windowListCalls, 1);
    }
};

// The guiless main creates a QCoreApplication, so the test runs without a display. The moc include
// after it is needed because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestWindowGuardService)
#include "test_window_guard_service.moc"
