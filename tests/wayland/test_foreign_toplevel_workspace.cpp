// A real headless labwc (from a Debian root), through its foreign-toplevel manager: guarded
// windows are minimised at Guard on, at launch, on a second window, when activated and when shown
// again; others are left alone; the visible count follows the states labwc reports.
#include "GuardedWorkspaceFixture.h"
#include "ToplevelProbe.h"

#include "desktops/WorkspaceChoice.h"
#include "wlroots/ForeignToplevelWorkspace.h"

using Fixture = GuardedWorkspaceFixture<ForeignToplevelWorkspace, ToplevelProbe>;

class TestForeignToplevelWorkspace : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QCOMPARE(chooseWorkspaceBackend(readSessionFacts()), WorkspaceBackend::ForeignToplevel);
        QVERIFY(f_.adopt(ForeignToplevelWorkspace::connect(Fixture::installed)));
        QVERIFY(f_.workspace->canHideWindows());
    }
    void cleanup() {
        // Every hide of these tests was answered.
        QVERIFY(f_.workspace->canHideWindows());
        f_.closeEverything();
    }
    void cleanupTestCase() { f_.release(); }

    void guardOnHidesRunningWindowsOnly() { f_.guardOnHidesRunningWindowsOnly(); }
    void launchAndSecondWindowAreHidden() { f_.launchAndSecondWindowAreHidden(); }

    // Brought back by a task bar, either way: activated (labwc un-minimises it) or shown.
    void shownWindowIsHiddenAgain_data() {
        QTest::addColumn<bool>("activate");
        QTest::newRow("activated") << true;
        QTest::newRow("shown without activation") << false;
    }
    void shownWindowIsHiddenAgain() {
        QFETCH(bool, activate);
        f_.setGuard(true, {Fixture::secret});
        QVERIFY(f_.start(Fixture::secret));
        QTRY_VERIFY(f_.probe.allHidden(Fixture::secret));
        int activations = 0, shownChanges = 0;
        const auto counting = [&](int& counter) {
            return [&counter](const std::optional<RunningApplication>& app) {
                counter += app && app->desktopId == Fixture::secret;
            };
        };
        const QMetaObject::Connection a =
            QObject::connect(f_.workspace.get(), &Workspace::applicationActivated, counting(activations));
        const QMetaObject::Connection s =
            QObject::connect(f_.workspace.get(), &Workspace::applicationShownChanged, counting(shownChanges));
        if (activate)
            f_.probe.bringBack(Fixture::secret);
        else
            f_.probe.restore(Fixture::secret);
        QTRY_VERIFY(shownChanges >= 2);  // shown, then hidden again
        // labwc also activates a window it is asked only to show: no check that it did not.
        if (activate)
            QVERIFY(activations > 0);
        QTRY_VERIFY(f_.probe.allHidden(Fixture::secret));
        QTRY_COMPARE(f_.guard->countVisible({Fixture::secret}), 0);
        QObject::disconnect(a);
        QObject::disconnect(s);
    }

    // With the Guard off a window the user shows again counts as visible, from labwc's report.
    void countFollowsTheCompositor() {
        f_.setGuard(true, {Fixture::secret});
        QVERIFY(f_.start(Fixture::secret, 2));
        QTRY_COMPARE(f_.guard->countVisible({Fixture::secret}), 0);
        f_.setGuard(false, {Fixture::secret});
        f_.probe.bringBack(Fixture::secret);
        QTRY_VERIFY(f_.probe.noneHidden(Fixture::secret));
        QTRY_COMPARE(f_.guard->countVisible({Fixture::secret}), 1);
        QCOMPARE(f_.workspace->runningApplications(Fixture::secret).size(), 1);
    }

    void appIdMatchedLikeTheShell_data() { Fixture::appIdRows(); }
    void appIdMatchedLikeTheShell() {
        QFETCH(QString, appId);
        f_.appIdMatchedLikeTheShell(appId);
    }

    void guardOffLeavesNewWindowsAlone() { f_.guardOffLeavesNewWindowsAlone(); }

private:
    Fixture f_;
};

QTEST_GUILESS_MAIN(TestForeignToplevelWorkspace)
#include "test_foreign_toplevel_workspace.moc"
