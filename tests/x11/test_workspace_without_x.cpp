#include "FixedGuardState.h"
#include "desktops/DesktopWorkspace.h"
#include "guard/WindowGuardService.h"
#include "x11/X11Connection.h"

#include <QTest>

// Without an X server (a Wayland session without X11 support, a console) the desktop workspace
// says it cannot hide windows and the guard runs without effect.
class TestWorkspaceWithoutX : public QObject {
    Q_OBJECT
private slots:
    void noServerNoConnection() { QVERIFY(!X11Connection::open(":4711")); }
    void desktopWorkspaceCannotHide() {
        qunsetenv("DISPLAY");
        const std::unique_ptr<Workspace> workspace = makeDesktopWorkspace({});
        QVERIFY(!workspace->canHideWindows());
        WindowGuardService guard(*workspace);
        const FixedGuardState state(true, {"org.example.Secret"});
        guard.startObserving(state);
        guard.hideAll(state.ids);
        QCOMPARE(guard.countVisible(state.ids), 0);
        guard.stopObserving();
    }
};

QTEST_GUILESS_MAIN(TestWorkspaceWithoutX)
#include "test_workspace_without_x.moc"
