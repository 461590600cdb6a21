// A real headless KWin with the agent script loaded: guarded windows are minimised at Guard on,
// at launch, on a second window and again after a task bar activates them; others are left
// alone; the window list comes back for the visible count.
#include "KWinProbe.h"
#include "WaylandClient.h"

#include "FixedGuardState.h"
#include "guard/WindowGuardService.h"
#include "platform/linux/wayland/KWinWorkspace.h"
#include "platform/linux/wayland/WorkspaceChoice.h"

#include <QTest>

#include "Patience.h"

namespace {

const QString secret = QStringLiteral("org.example.Secret");
const QString other = QStringLiteral("org.example.Other");

QList<DesktopAppInfo> installed() {
    return {{secret, {}, QStringLiteral("secret"), true, {}},
            {other, {}, QStringLiteral("other"), true, {}},
            {QStringLiteral("org.example.Notes"), QStringLiteral("notes-app"), QStringLiteral("notes"), true, {}}};
}

} // namespace

class TestKWinWorkspace : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QCOMPARE(chooseWorkspaceBackend(readSessionFacts()), WorkspaceBackend::KWin);
        workspace_ = KWinWorkspace::connect(QDBusConnection::sessionBus(), installed);
        QVERIFY(workspace_);
        QTRY_VERIFY(workspace_->isReady());
        guard_ = std::make_unique<WindowGuardService>(*workspace_);
    }

    void cleanup() {
        setGuard(false, {});
        clients_.clear();
        QTRY_COMPARE(probe_.windows().size(), 0);
    }

    void cleanupTestCase() {
        guard_.reset();
        workspace_.reset();
    }

    void guardOnHidesRunningWindowsOnly() {
        QVERIFY(start(secret, 2) && start(other));
        QTRY_COMPARE(guard_->countVisible({secret, other}), 2);

        setGuard(true, {secret});
        QTRY_VERIFY(probe_.allMinimized(secret, 2));
        QVERIFY(probe_.noneMinimized(other));
        QTRY_COMPARE(guard_->countVisible({secret}), 0);
        QCOMPARE(guard_->countVisible({secret, other}), 1);
    }

    void launchAndSecondWindowAreHidden() {
        setGuard(true, {secret});
        auto* client = start(secret);
        QVERIFY(client);
        QTRY_VERIFY(probe_.allMinimized(secret, 1));
        QVERIFY(client->openWindow());
        QTRY_VERIFY(probe_.allMinimized(secret, 2));
        QTRY_COMPARE(guard_->countVisible({secret}), 0);
    }

    // Minimised again inside KWin before the activating script even goes on.
    void activatedWindowIsHiddenAgain() {
        setGuard(true, {secret});
        QVERIFY(start(secret, 2));
        QTRY_VERIFY(probe_.allMinimized(secret, 2));
        QCOMPARE(probe_.activate(secret), QList<bool>({true, true}));
        QTest::qWait(200);
        QVERIFY(probe_.allMinimized(secret, 2));
        QCOMPARE(guard_->countVisible({secret}), 0);
    }

    // A minimised window would still show in the task switcher and the task bar, with a
    // thumbnail of its last frame: guarded windows leave them while the Guard is on, come back
    // when it goes off, and a replaced agent keeps them off.
    void guardedWindowsLeaveTheSwitcherAndTaskBar() {
        QVERIFY(start(secret, 2) && start(other));
        setGuard(true, {secret});
        QTRY_COMPARE(probe_.offSwitcherAndTaskbar().values(secret), QList<bool>({true, true}));
        QCOMPARE(probe_.offSwitcherAndTaskbar().values(other), QList<bool>({false}));

        setGuard(true, {secret, QStringLiteral("org.example.Notes")});  // a new agent
        QTest::qWait(300);
        QCOMPARE(probe_.offSwitcherAndTaskbar().values(secret), QList<bool>({true, true}));

        setGuard(false, {});
        QTRY_COMPARE(probe_.offSwitcherAndTaskbar().values(secret), QList<bool>({false, false}));
    }

    // An unguarded window coming to the front is reported as an activation of its application.
    void activationsAreReported() {
        setGuard(true, {secret});
        // Two windows: the second has the focus, so bringing the first up changes it.
        QVERIFY(start(other, 2));
        QStringList activated;
        const auto token = workspace_->addObserver(Workspace::Event::Activate,
            [&](const std::optional<RunningApplication>& app) { if (app) activated.append(app->bundleIdentifier); });
        QList<bool> states;
        QTRY_COMPARE((states = probe_.activate(other)).size(), 2);
        QCOMPARE(states, QList<bool>({false, false}));
        QTRY_VERIFY(activated.contains(other));
        workspace_->removeObserver(token);
    }

    // The app id may name the application through its StartupWMClass, or differ in case.
    void appIdMatchedLikeTheShell_data() {
        QTest::addColumn<QString>("appId");
        QTest::newRow("StartupWMClass") << QStringLiteral("notes-app");
        QTest::newRow("case differs") << QStringLiteral("ORG.EXAMPLE.NOTES");
    }
    void appIdMatchedLikeTheShell() {
        QFETCH(QString, appId);
        setGuard(true, {QStringLiteral("org.example.Notes")});
        QVERIFY(start(appId));
        QTRY_VERIFY(probe_.allMinimized(appId));
        QTRY_COMPARE(workspace_->runningApplications(QStringLiteral("org.example.Notes")).size(), 1);
    }

    void guardOffLeavesNewWindowsAlone() {
        setGuard(true, {secret});
        setGuard(false, {secret});
        QVERIFY(start(secret));
        QTest::qWait(300);
        QVERIFY(probe_.noneMinimized(secret));
        QTRY_COMPARE(guard_->countVisible({secret}), 1);
    }

    // Quitting with the Guard on puts them back: nothing of ours stays behind in KWin.
    void quittingPutsThemBack() {
        QVERIFY(start(secret));
        setGuard(true, {secret});
        QTRY_COMPARE(probe_.offSwitcherAndTaskbar().values(secret), QList<bool>({true}));
        guard_.reset();
        workspace_.reset();
        QCOMPARE(probe_.offSwitcherAndTaskbar().values(secret), QList<bool>({false}));
        workspace_ = KWinWorkspace::connect(QDBusConnection::sessionBus(), installed);
        QVERIFY(workspace_);
        QTRY_VERIFY(workspace_->isReady());
        guard_ = std::make_unique<WindowGuardService>(*workspace_);
    }

private:
    // As the service applies the Guard.
    void setGuard(bool on, const QStringList& ids) {
        state_.on = on;
        state_.ids = ids;
        if (on) {
            guard_->startObserving(state_);
            guard_->hideAll(ids);
        } else {
            guard_->stopObserving();
        }
    }

    WaylandClient* start(const QString& appId, int windows = 1) {
        auto client = WaylandClient::start(appId, windows);
        if (!client)
            return nullptr;
        clients_.push_back(std::move(client));
        return clients_.back().get();
    }

    KWinProbe probe_;
    std::unique_ptr<KWinWorkspace> workspace_;
    FixedGuardState state_;
    std::unique_ptr<WindowGuardService> guard_;
    std::vector<std::unique_ptr<WaylandClient>> clients_;
};

QTEST_GUILESS_MAIN(TestKWinWorkspace)
#include "test_kwin_workspace.moc"
