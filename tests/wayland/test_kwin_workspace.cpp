// A real headless KWin with the agent script loaded: guarded windows are minimised at Guard on,
// at launch, on a second window and again after a task bar activates them; others are left
// alone; the window list comes back for the visible count.
#include "GuardedWorkspaceFixture.h"
#include "KWinProbe.h"

#include "desktops/WorkspaceChoice.h"
#include "kwin/KWinWorkspace.h"

using Fixture = GuardedWorkspaceFixture<KWinWorkspace, KWinProbe>;

class TestKWinWorkspace : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QCOMPARE(chooseWorkspaceBackend(readSessionFacts()), WorkspaceBackend::KWin);
        connectWorkspace();
    }
    void cleanup() { f_.closeEverything(); }
    void cleanupTestCase() { f_.release(); }

    void guardOnHidesRunningWindowsOnly() { f_.guardOnHidesRunningWindowsOnly(); }
    void launchAndSecondWindowAreHidden() { f_.launchAndSecondWindowAreHidden(); }

    // Minimised again inside KWin before the activating script even goes on.
    void activatedWindowIsHiddenAgain() {
        f_.setGuard(true, {secret});
        QVERIFY(f_.start(secret, 2));
        QTRY_VERIFY(f_.probe.allMinimized(secret, 2));
        QCOMPARE(f_.probe.activate(secret), QList<bool>({true, true}));
        QTest::qWait(200);
        QVERIFY(f_.probe.allMinimized(secret, 2));
        QCOMPARE(f_.guard->countVisible({secret}), 0);
    }

    // A minimised window would still show in the task switcher and the task bar, with a
    // thumbnail of its last frame: guarded windows leave them while the Guard is on, come back
    // when it goes off, and a replaced agent keeps them off.
    void guardedWindowsLeaveTheSwitcherAndTaskBar() {
        QVERIFY(f_.start(secret, 2) && f_.start(Fixture::other));
        f_.setGuard(true, {secret});
        QTRY_COMPARE(f_.probe.offSwitcherAndTaskbar().values(secret), QList<bool>({true, true}));
        QCOMPARE(f_.probe.offSwitcherAndTaskbar().values(Fixture::other), QList<bool>({false}));

        f_.setGuard(true, {secret, Fixture::notes});  // a new policy for the same agent
        QTest::qWait(300);
        QCOMPARE(f_.probe.offSwitcherAndTaskbar().values(secret), QList<bool>({true, true}));

        f_.setGuard(false, {});
        QTRY_COMPARE(f_.probe.offSwitcherAndTaskbar().values(secret), QList<bool>({false, false}));
    }

    // An unguarded window coming to the front is reported as an activation of its application.
    void activationsAreReported() {
        f_.setGuard(true, {secret});
        // Two windows: the second has the focus, so bringing the first up changes it.
        QVERIFY(f_.start(Fixture::other, 2));
        QStringList activated;
        const QMetaObject::Connection token = QObject::connect(f_.workspace.get(), &Workspace::applicationActivated,
                                                               [&](const std::optional<RunningApplication>& app) {
                                                                   if (app)
                                                                       activated.append(app->desktopId);
                                                               });
        QList<bool> states;
        QTRY_COMPARE((states = f_.probe.activate(Fixture::other)).size(), 2);
        QCOMPARE(states, QList<bool>({false, false}));
        QTRY_VERIFY(activated.contains(Fixture::other));
        QObject::disconnect(token);
    }

    void appIdMatchedLikeTheShell_data() { Fixture::appIdRows(); }
    void appIdMatchedLikeTheShell() {
        QFETCH(QString, appId);
        f_.appIdMatchedLikeTheShell(appId);
    }

    void guardOffLeavesNewWindowsAlone() { f_.guardOffLeavesNewWindowsAlone(); }

    // Changes of policy reach the one script we loaded: KWin's numbering of scripts stays as it
    // was, so a script another program loads afterwards is the one its `run` starts.
    void otherProgramsScriptsStillRun() {
        QVERIFY(f_.start(secret));
        for (int i = 0; i < 4; ++i) {
            f_.setGuard(i % 2 == 0, {secret});
            f_.setGuard(true, i % 2 ? QStringList{secret} : QStringList{secret, Fixture::notes});
        }
        QTRY_VERIFY(f_.probe.allMinimized(secret, 1));
        QVERIFY(f_.probe.runAsAnotherProgram());
        QVERIFY(f_.probe.runAsAnotherProgram());
        // And ours still guards.
        QCOMPARE(f_.probe.activate(secret), QList<bool>({true}));
    }

    // Quitting with the Guard on puts them back: nothing of ours stays behind in KWin.
    void quittingPutsThemBack() {
        QVERIFY(f_.start(secret));
        f_.setGuard(true, {secret});
        QTRY_COMPARE(f_.probe.offSwitcherAndTaskbar().values(secret), QList<bool>({true}));
        f_.release();
        QCOMPARE(f_.probe.offSwitcherAndTaskbar().values(secret), QList<bool>({false}));
        connectWorkspace();
    }

private:
    void connectWorkspace() {
        QVERIFY(f_.adopt(KWinWorkspace::connect(QDBusConnection::sessionBus(), Fixture::installed)));
        QTRY_VERIFY(f_.workspace->isReady());
    }

    const QString& secret = Fixture::secret;
    Fixture f_;
};

QTEST_GUILESS_MAIN(TestKWinWorkspace)
#include "test_kwin_workspace.moc"
