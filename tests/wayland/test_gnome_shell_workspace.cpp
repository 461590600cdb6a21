// A real headless GNOME Shell 43 with our extension: it is offered until installed; then guarded
// windows are minimised at Guard on, at launch, on a second window and again after they are
// activated; others are left alone; the window list comes back for the visible count.
#include "GnomeProbe.h"
#include "WaylandClient.h"

#include "FixedGuardState.h"
#include "guard/WindowGuardService.h"
#include "platform/linux/wayland/GnomeShellWorkspace.h"
#include "platform/linux/wayland/WorkspaceChoice.h"

#include <QFileInfo>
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

class TestGnomeShellWorkspace : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QCOMPARE(chooseWorkspaceBackend(readSessionFacts()), WorkspaceBackend::GnomeShell);
        QVERIFY(GnomeProbe::enable(QStringLiteral("velmora-probe@example.org")));
        workspace_ = GnomeShellWorkspace::connect(QDBusConnection::sessionBus(), installed);
        QVERIFY(workspace_);
        // Not enabled yet: the user is told why nothing can be hidden.
        QVERIFY(!workspace_->canHideWindows());
        QCOMPARE(workspace_->cannotHideReason(),
                 QStringLiteral("Window hiding on GNOME needs the Velmora Shell extension."));
        QCOMPARE(workspace_->hidingSetup(), HidingSetup::Install);
        // The package's copy, system-wide: Install only enables it, and it runs at once.
        QCOMPARE(workspace_->installExtension(), GnomeShellWorkspace::Installed::Running);
        QVERIFY(workspace_->canHideWindows());
        QVERIFY(workspace_->cannotHideReason().isEmpty());
        QCOMPARE(workspace_->hidingSetup(), HidingSetup::None);
        QVERIFY(!QFileInfo::exists(GnomeShellWorkspace::userExtensionFolder()));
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

    // Minimised again inside the shell before the activating call even returns.
    void activatedWindowIsHiddenAgain() {
        setGuard(true, {secret});
        QVERIFY(start(secret, 2));
        QTRY_VERIFY(probe_.allHidden(secret, 2));
        QCOMPARE(probe_.activate(secret), QList<bool>({true, true}));
        QTest::qWait(200);
        QVERIFY(probe_.allHidden(secret, 2));
        QCOMPARE(guard_->countVisible({secret}), 0);
    }

    // (Activation reports are tested under KWin: a headless shell without input devices often
    // refuses to move the focus, so a focus change cannot be relied on here.)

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

    GnomeProbe probe_;
    std::unique_ptr<GnomeShellWorkspace> workspace_;
    FixedGuardState state_;
    std::unique_ptr<WindowGuardService> guard_;
    std::vector<std::unique_ptr<WaylandClient>> clients_;
};

QTEST_GUILESS_MAIN(TestGnomeShellWorkspace)
#include "test_gnome_shell_workspace.moc"
