// A real headless sway, run as an unprivileged user: guarded windows go to the scratchpad at
// Guard on, at launch, on a second window and again after they are shown from it; others are
// left alone; the window list comes back for the visible count.
#include "SwayProbe.h"
#include "WaylandClient.h"

#include "FixedGuardState.h"
#include "guard/WindowGuardService.h"
#include "platform/linux/wayland/SwayWorkspace.h"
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

class TestSwayWorkspace : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QCOMPARE(chooseWorkspaceBackend(readSessionFacts()), WorkspaceBackend::Sway);
        workspace_ = SwayWorkspace::connect(qEnvironmentVariable("SWAYSOCK"), installed);
        QVERIFY(workspace_);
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
        QTRY_VERIFY(probe_.allHidden(secret, 2));
        QVERIFY(probe_.noneHidden(other));
        QTRY_COMPARE(guard_->countVisible({secret}), 0);
        QCOMPARE(guard_->countVisible({secret, other}), 1);
    }

    void launchAndSecondWindowAreHidden() {
        setGuard(true, {secret});
        auto* client = start(secret);
        QVERIFY(client);
        QTRY_VERIFY(probe_.allHidden(secret, 1));
        QVERIFY(client->openWindow());
        QTRY_VERIFY(probe_.allHidden(secret, 2));
        QTRY_COMPARE(guard_->countVisible({secret}), 0);
    }

    void shownWindowIsHiddenAgain() {
        setGuard(true, {secret});
        QVERIFY(start(secret));
        QTRY_VERIFY(probe_.allHidden(secret));
        int activations = 0;
        const auto token = workspace_->addObserver(Workspace::Event::Activate,
            [&](const std::optional<RunningApplication>& app) { activations += app && app->bundleIdentifier == secret; });
        probe_.show(secret);
        QTRY_VERIFY(activations > 0);
        QTRY_VERIFY(probe_.allHidden(secret));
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
        QTRY_VERIFY(probe_.allHidden(appId));
        QTRY_COMPARE(workspace_->runningApplications(QStringLiteral("org.example.Notes")).size(), 1);
    }

    void guardOffLeavesNewWindowsAlone() {
        setGuard(true, {secret});
        setGuard(false, {secret});
        QVERIFY(start(secret));
        QTest::qWait(300);
        QVERIFY(probe_.noneHidden(secret));
        QTRY_COMPARE(guard_->countVisible({secret}), 1);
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

    SwayProbe probe_;
    std::unique_ptr<SwayWorkspace> workspace_;
    FixedGuardState state_;
    std::unique_ptr<WindowGuardService> guard_;
    std::vector<std::unique_ptr<WaylandClient>> clients_;
};

QTEST_GUILESS_MAIN(TestSwayWorkspace)
#include "test_sway_workspace.moc"
