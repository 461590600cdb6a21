#pragma once

// A compositor's workspace behind a real window guard, the Wayland clients a test starts, and the
// checks every compositor must pass alike: the Guard hides running windows of guarded
// applications only, then launches and second windows; app ids match as the shell matches them;
// with the Guard off nothing is touched. Each compositor's test connects its own workspace.
#include "WaylandClient.h"

#include "FixedGuardState.h"
#include "desktopfile/DesktopAppInfo.h"
#include "guard/WindowGuardService.h"

#include <QTest>
#include <memory>
#include <vector>

#include "Patience.h"

template <class WorkspaceType, class Probe>
struct GuardedWorkspaceFixture {
    static inline const QString secret = QStringLiteral("org.example.Secret");
    static inline const QString other = QStringLiteral("org.example.Other");
    static inline const QString notes = QStringLiteral("org.example.Notes");

    static QList<DesktopAppInfo> installed() {
        return {{secret, {}, QStringLiteral("secret"), true, {}},
                {other, {}, QStringLiteral("other"), true, {}},
                {notes, QStringLiteral("notes-app"), QStringLiteral("notes"), true, {}}};
    }

    // KWin and GNOME Shell, whose agents say when they have the policy.
    static constexpr bool agentInside = requires(WorkspaceType & w) { w.policyInForce(); };

    Probe probe;
    std::unique_ptr<WorkspaceType> workspace;
    FixedGuardState state;
    std::unique_ptr<WindowGuardService> guard;
    std::vector<std::unique_ptr<WaylandClient>> clients;

    // Takes the workspace a test connected; false when it could not connect.
    bool adopt(std::unique_ptr<WorkspaceType> connected) {
        workspace = std::move(connected);
        if (workspace)
            guard = std::make_unique<WindowGuardService>(*workspace);
        return workspace != nullptr;
    }

    void release() {
        guard.reset();
        workspace.reset();
    }

    // As the service applies the Guard.
    void setGuard(bool on, const QStringList& ids) {
        state.on = on;
        state.ids = ids;
        if (on) {
            guard->startObserving(state);
            guard->hideAll(ids);
        } else {
            guard->stopObserving();
        }
        // An agent inside the compositor gets the policy without our waiting: the checks that
        // follow are about what it does with it.
        if constexpr (agentInside)
            QTRY_VERIFY(workspace->policyInForce());
    }

    WaylandClient* start(const QString& appId, int windows = 1) {
        auto client = WaylandClient::start(appId, windows);
        if (!client)
            return nullptr;
        clients.push_back(std::move(client));
        return clients.back().get();
    }

    void closeEverything() {
        setGuard(false, {});
        clients.clear();
        QTRY_COMPARE(probe.windows().size(), 0);
    }

    void guardOnHidesRunningWindowsOnly() {
        QVERIFY(start(secret, 2) && start(other));
        QTRY_COMPARE(guard->countVisible({secret, other}), 2);

        const quint64 asked = workspace->hideRequests();
        setGuard(true, {secret});
        QTRY_VERIFY(probe.allHidden(secret, 2));
        // An agent inside the compositor hides them once it has the policy; a compositor without
        // one is asked once for each.
        QCOMPARE(workspace->hideRequests() - asked, quint64(agentInside ? 0 : 2));
        QVERIFY(probe.noneHidden(other));
        QTRY_COMPARE(guard->countVisible({secret}), 0);
        QCOMPARE(guard->countVisible({secret, other}), 1);
    }

    void launchAndSecondWindowAreHidden() {
        setGuard(true, {secret});
        const quint64 asked = workspace->hideRequests();
        auto* client = start(secret);
        QVERIFY(client);
        QTRY_VERIFY(probe.allHidden(secret, 1));
        QVERIFY(client->openWindow());
        QTRY_VERIFY(probe.allHidden(secret, 2));
        QTRY_COMPARE(guard->countVisible({secret}), 0);
        // An agent inside the compositor hid both in the handlers of the events that showed them:
        // nothing more was asked of it. A compositor without one is asked once for each.
        QCOMPARE(workspace->hideRequests() - asked, quint64(agentInside ? 0 : 2));
    }

    // The app id may name the application through its StartupWMClass, or differ in case.
    static void appIdRows() {
        QTest::addColumn<QString>("appId");
        QTest::newRow("StartupWMClass") << QStringLiteral("notes-app");
        QTest::newRow("case differs") << QStringLiteral("ORG.EXAMPLE.NOTES");
    }
    void appIdMatchedLikeTheShell(const QString& appId) {
        setGuard(true, {notes});
        QVERIFY(start(appId));
        QTRY_VERIFY(probe.allHidden(appId));
        QTRY_COMPARE(workspace->runningApplications(notes).size(), 1);
    }

    void guardOffLeavesNewWindowsAlone() {
        setGuard(true, {secret});
        setGuard(false, {secret});
        QVERIFY(start(secret));
        QTest::qWait(300);
        QVERIFY(probe.noneHidden(secret));
        QTRY_COMPARE(guard->countVisible({secret}), 1);
    }
};
