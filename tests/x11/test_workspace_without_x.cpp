#include "guard/WindowGuardService.h"
#include "platform/linux/DesktopWorkspace.h"
#include "platform/linux/X11Connection.h"

#include <QTest>

// Without an X server (a Wayland session without X11 support, a console) the desktop workspace
// says it cannot hide windows and the guard runs without effect.
class TestWorkspaceWithoutX : public QObject {
    Q_OBJECT
private slots:
    void noServerNoConnection() {
        QVERIFY(!X11Connection::open(":4711"));
    }
    void desktopWorkspaceCannotHide() {
        qunsetenv("DISPLAY");
        Workspace& workspace = desktopWorkspace();
        QVERIFY(!workspace.canHideWindows());
        WindowGuardService guard(workspace);
        guard.guardEnabled = true;
        guard.guardedBundleIDs = {"org.example.Secret"};
        guard.startObserving();
        guard.hideAll(guard.guardedBundleIDs);
        QCOMPARE(guard.countVisible(guard.guardedBundleIDs), 0);
        guard.stopObserving();
    }
};

QTEST_GUILESS_MAIN(TestWorkspaceWithoutX)
#include "test_workspace_without_x.moc"
