// A real headless GNOME Shell 43 with our extension: it is offered until installed; then guarded
// windows are minimised at Guard on, at launch, on a second window and again after they are
// activated; others are left alone; the window list comes back for the visible count.
#include "GnomeProbe.h"
#include "GuardedWorkspaceFixture.h"

#include "desktops/WorkspaceChoice.h"
#include "gnome/GnomeShellWorkspace.h"

#include <QFileInfo>
#include <QScopeGuard>

using Fixture = GuardedWorkspaceFixture<GnomeShellWorkspace, GnomeProbe>;

class TestGnomeShellWorkspace : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QCOMPARE(chooseWorkspaceBackend(readSessionFacts()), WorkspaceBackend::GnomeShell);
        QVERIFY(GnomeProbe::enable(QStringLiteral("velmora-probe@example.org")));
        QVERIFY(f_.adopt(GnomeShellWorkspace::connect(QDBusConnection::sessionBus(), Fixture::installed)));
        GnomeShellWorkspace& workspace = *f_.workspace;
        // Not enabled yet: the user is told why nothing can be hidden.
        QVERIFY(!workspace.canHideWindows());
        QCOMPARE(workspace.cannotHideReason(),
                 QStringLiteral("Window hiding on GNOME needs the Velmora Shell extension."));
        QTRY_COMPARE(workspace.hidingSetup(), HidingSetup::Install);
        // The package's copy, system-wide: Install only enables it, and it runs at once.
        QCOMPARE(install(workspace), GnomeShellWorkspace::Installed::Running);
        QVERIFY(workspace.canHideWindows());
        QVERIFY(workspace.cannotHideReason().isEmpty());
        QCOMPARE(workspace.hidingSetup(), HidingSetup::None);
        QVERIFY(!QFileInfo::exists(GnomeShellWorkspace::userExtensionFolder()));
    }
    void cleanup() { f_.closeEverything(); }
    void cleanupTestCase() { f_.release(); }

    void guardOnHidesRunningWindowsOnly() { f_.guardOnHidesRunningWindowsOnly(); }
    void launchAndSecondWindowAreHidden() { f_.launchAndSecondWindowAreHidden(); }

    // Minimised again inside the shell before the activating call even returns.
    void activatedWindowIsHiddenAgain() {
        f_.setGuard(true, {Fixture::secret});
        QVERIFY(f_.start(Fixture::secret, 2));
        QTRY_VERIFY(f_.probe.allHidden(Fixture::secret, 2));
        QCOMPARE(f_.probe.activate(Fixture::secret), QList<bool>({true, true}));
        QTest::qWait(200);
        QVERIFY(f_.probe.allHidden(Fixture::secret, 2));
        QCOMPARE(f_.guard->countVisible({Fixture::secret}), 0);
    }

    // (Activation reports are tested under KWin: a headless shell without input devices often
    // refuses to move the focus, so a focus change cannot be relied on here.)

    void appIdMatchedLikeTheShell_data() { Fixture::appIdRows(); }
    void appIdMatchedLikeTheShell() {
        QFETCH(QString, appId);
        f_.appIdMatchedLikeTheShell(appId);
    }

    void guardOffLeavesNewWindowsAlone() { f_.guardOffLeavesNewWindowsAlone(); }

    // A minimised window would still show in the overview and the switchers with its last
    // frame: guarded windows leave them while the Guard is on; a public window stays throughout.
    void guardedWindowsLeaveTheShellsLists() {
        using Listed = GnomeProbe::Listed;
        QVERIFY(f_.start(Fixture::secret) && f_.start(Fixture::other));
        QTRY_COMPARE(f_.probe.lists().values(Fixture::secret), QList<Listed>({{true, true}}));
        f_.setGuard(true, {Fixture::secret});
        QTRY_VERIFY(f_.probe.allHidden(Fixture::secret));
        QCOMPARE(f_.probe.lists().values(Fixture::secret), QList<Listed>({{false, false}}));
        QCOMPARE(f_.probe.lists().values(Fixture::other), QList<Listed>({{true, true}}));
        f_.setGuard(false, {});
        QCOMPARE(f_.probe.lists().values(Fixture::secret), QList<Listed>({{true, true}}));
    }

    // A share the shell's remote-access controller starts, with the Guard off: with the setting
    // on, the extension minimises the guarded windows in the very turn the share starts (before
    // the cast's first frame), and only those; either way we hear of the share and of its end.
    void aShareHidesGuardedWindowsInItsOwnTurn_data() {
        QTest::addColumn<bool>("guardOnShareStart");
        QTest::newRow("setting on") << true;
        QTest::newRow("setting off") << false;
    }
    void aShareHidesGuardedWindowsInItsOwnTurn() {
        QFETCH(bool, guardOnShareStart);
        ShareDetector& shares = f_.workspace->shares();
        QCOMPARE(shares.coverage(), ShareDetector::Coverage::Everything);
        QStringList heard;
        QObject listener;  // heard until the end of the test
        QObject::connect(&shares, &ShareDetector::shareStarted, &listener,
                         [&](const QString& id) { heard << "+" + id; });
        QObject::connect(&shares, &ShareDetector::shareEnded, &listener, [&](const QString& id) { heard << "-" + id; });
        const auto forget = qScopeGuard([&] { shares.setGuardOnShareStart(false, {}); });
        shares.setGuardOnShareStart(guardOnShareStart, {Fixture::secret});
        QVERIFY(f_.start(Fixture::secret, 2) && f_.start(Fixture::other));
        QTRY_VERIFY(f_.probe.noneHidden(Fixture::secret));

        QCOMPARE(f_.probe.startShare(Fixture::secret), QList<bool>(2, guardOnShareStart));
        QVERIFY(f_.probe.noneHidden(Fixture::other));
        QTRY_COMPARE(heard.size(), 1);
        QVERIFY(heard[0].startsWith('+'));
        QVERIFY(f_.probe.stopShares());
        QTRY_COMPARE(heard, QStringList({heard[0], "-" + heard[0].mid(1)}));
    }

    // A preview already in the open overview: the shell builds one only as a window is added,
    // so a window that becomes guarded must lose its preview at once, and get it back after.
    void anOpenOverviewDropsTheGuardedPreview() {
        QVERIFY(f_.start(Fixture::secret) && f_.start(Fixture::other));
        QVERIFY(f_.probe.showOverview(true));
        const auto close = qScopeGuard([&] { f_.probe.showOverview(false); });
        QTRY_COMPARE(f_.probe.previews(Fixture::secret), 1);
        QCOMPARE(f_.probe.previews(Fixture::other), 1);
        f_.setGuard(true, {Fixture::secret});
        QTRY_COMPARE(f_.probe.previews(Fixture::secret), 0);
        QCOMPARE(f_.probe.previews(Fixture::other), 1);
        f_.setGuard(false, {});
        QTRY_COMPARE(f_.probe.previews(Fixture::secret), 1);
        QCOMPARE(f_.probe.previews(Fixture::other), 1);
    }

    // The dash's right-click menu lists an application's windows by title. It is built once and
    // kept: made while nothing was guarded, it must still leave the guarded windows out when it
    // opens with the Guard on.
    void theApplicationMenuLeavesOutGuardedWindows() {
        QVERIFY(f_.start(Fixture::secret, 2) && f_.start(Fixture::other));
        const auto drop = qScopeGuard([&] {
            f_.probe.menuWindows(Fixture::secret, QStringLiteral("close"));
            f_.probe.menuWindows(Fixture::other, QStringLiteral("close"));
        });
        QTRY_COMPARE(f_.probe.menuWindows(Fixture::secret, QStringLiteral("make")), 2);
        QTRY_COMPARE(f_.probe.menuWindows(Fixture::other, QStringLiteral("make")), 1);
        f_.setGuard(true, {Fixture::secret});
        QTRY_VERIFY(f_.probe.allHidden(Fixture::secret, 2));
        QCOMPARE(f_.probe.menuWindows(Fixture::secret, QStringLiteral("open")), 0);
        QCOMPARE(f_.probe.menuWindows(Fixture::other, QStringLiteral("open")), 1);
        f_.setGuard(false, {});
        QCOMPARE(f_.probe.menuWindows(Fixture::secret, QStringLiteral("open")), 2);
    }

    // Disabled, the extension puts back every shell function it replaced, and we hear that it is
    // gone (hiding is no longer claimed); enabled again, it takes them over again, we hear it
    // is back, and it gets the Guard from us.
    void disablingPutsTheShellBack() {
        QVERIFY(!f_.probe.replaced().isEmpty());
        QVERIFY(f_.workspace->canHideWindows());
        QVERIFY(GnomeProbe::disable(QStringLiteral("velmora@orrinvale.com")));
        QTRY_COMPARE(f_.probe.replaced(), QStringList());
        QTRY_VERIFY(!f_.workspace->canHideWindows());
        QVERIFY(GnomeProbe::enable(QStringLiteral("velmora@orrinvale.com")));
        QTRY_VERIFY(f_.workspace->canHideWindows());
        QCOMPARE(f_.probe.replaced().size(), 5);
        f_.setGuard(true, {Fixture::secret});
        QVERIFY(f_.start(Fixture::secret));
        QTRY_VERIFY(f_.probe.allHidden(Fixture::secret));
    }

private:
    static GnomeShellWorkspace::Installed install(GnomeShellWorkspace& workspace) {
        std::optional<GnomeShellWorkspace::Installed> result;
        workspace.installExtension([&](GnomeShellWorkspace::Installed r) { result = r; });
        [&] { QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 10000); }();
        return result.value_or(GnomeShellWorkspace::Installed::Failed);
    }

    Fixture f_;
};

QTEST_GUILESS_MAIN(TestGnomeShellWorkspace)
#include "test_gnome_shell_workspace.moc"
