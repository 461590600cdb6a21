// The window list a Wayland backend keeps from its compositor's reports: a window whose app id
// several installed entries claim is every one of theirs, so the Guard hides it when any of
// them is guarded; and what the agent inside the compositor already hid is not asked again.
#include "FixedGuardState.h"
#include "guard/WindowGuardService.h"
#include "wayland/MirroredWorkspace.h"

#include <QTest>

namespace {

class Mirror : public MirroredWorkspace {
public:
    Mirror()
        : MirroredWorkspace([] {
              return QList<DesktopAppInfo>{{"org.example.Plain", "Shared", "plain", true, {}},
                                           {"org.example.Secret", "Shared", "secret", true, {}},
                                           {"org.example.Notes", "", "notes", true, {}}};
          }) {}
    void report(const QString& event, const QString& key, const QString& appId, bool minimized = false,
                bool ordinary = true) {
        MirroredWindow w;
        w.key = key;
        w.appId = appId;
        w.pid = 100;
        w.minimized = minimized;
        w.ordinary = ordinary;
        agentReported(event, w);
    }
    bool canHideWindows() const override { return true; }
    using MirroredWorkspace::desktopIdsOf;
    QStringList minimized;

protected:
    int minimizeWindows(const QStringList& keys) override {
        minimized += keys;
        return int(keys.size());
    }
    void guardPolicyChanged() override {}
};

}  // namespace

class TestMirroredWorkspace : public QObject {
    Q_OBJECT
private slots:
    void sharedAppIdIsEveryClaimantsWindow() {
        Mirror mirror;
        QStringList launched;
        QObject::connect(&mirror, &Workspace::applicationLaunched, [&](const std::optional<RunningApplication>& app) {
            launched.append(app ? app->desktopId : QStringLiteral("-"));
        });
        mirror.report(QStringLiteral("added"), QStringLiteral("w1"), QStringLiteral("Shared"));
        QCOMPARE(mirror.desktopIdsOf(QStringLiteral("w1")), (QStringList{"org.example.Plain", "org.example.Secret"}));
        // The launch is reported for each, so the count sees the guarded one.
        QCOMPARE(launched, (QStringList{"org.example.Plain", "org.example.Secret"}));

        const QList<RunningApplication> secret = mirror.runningApplications(QStringLiteral("org.example.Secret"));
        QCOMPARE(secret.size(), 1);
        QVERIFY(!mirror.isHidden(secret.first()));
        mirror.hide(secret.first());
        QCOMPARE(mirror.minimized, QStringList{QStringLiteral("w1")});

        // Counted as showing each of them.
        const auto onScreen = mirror.onScreenWindows();
        QVERIFY(onScreen);
        QStringList owners;
        for (const OnScreenWindow& w : *onScreen)
            owners.append(w.owner ? w.owner->desktopId : QString());
        QCOMPARE(owners, (QStringList{"org.example.Plain", "org.example.Secret"}));
    }

    // The agent hides a guarded window in the handler of the event that shows it, and reports it
    // minimised; with the window guard on top, that launch costs no request of ours. Only a window
    // the agent reports shown all the same is asked for, once.
    void whatTheAgentHidIsNotAskedAgain_data() {
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("appId");
        QTest::addColumn<bool>("reportedMinimized");
        QTest::addColumn<bool>("ordinary");
        QTest::addColumn<int>("requests");
        QTest::newRow("launch the agent hid") << "added"
                                              << "org.example.Secret" << true << true << 0;
        QTest::newRow("activation the agent hid") << "activated"
                                                  << "org.example.Secret" << true << true << 0;
        QTest::newRow("launch before the agent had the policy") << "added"
                                                                << "org.example.Secret" << false << true << 1;
        QTest::newRow("named late, shown") << "changed"
                                           << "org.example.Secret" << false << true << 1;
        QTest::newRow("not guarded") << "added"
                                     << "org.example.Notes" << false << true << 0;
        QTest::newRow("not an application window") << "added"
                                                   << "org.example.Secret" << false << false << 0;
        // Judged by the agent itself with the policy it gets next.
        QTest::newRow("there when the agent started") << "present"
                                                      << "org.example.Secret" << false << true << 0;
    }
    void whatTheAgentHidIsNotAskedAgain() {
        QFETCH(QString, event);
        QFETCH(QString, appId);
        QFETCH(bool, reportedMinimized);
        QFETCH(bool, ordinary);
        QFETCH(int, requests);
        Mirror mirror;
        WindowGuardService guard(mirror);
        const FixedGuardState state(true, {"org.example.Secret"});
        guard.startObserving(state);
        mirror.report(event, QStringLiteral("w1"), appId, reportedMinimized, ordinary);
        QCOMPARE(mirror.minimized.size(), requests);
        // The agent's answer: minimised, and so reported.
        if (requests)
            mirror.report(QStringLiteral("changed"), QStringLiteral("w1"), appId, true, ordinary);
        QCOMPARE(mirror.minimized.size(), requests);
    }

    void plainAppIdIsOneApplicationsWindow() {
        Mirror mirror;
        mirror.report(QStringLiteral("added"), QStringLiteral("w2"), QStringLiteral("org.example.Notes"));
        QCOMPARE(mirror.desktopIdsOf(QStringLiteral("w2")), QStringList{QStringLiteral("org.example.Notes")});
        QVERIFY(mirror.runningApplications(QStringLiteral("org.example.Secret")).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestMirroredWorkspace)
#include "test_mirrored_workspace.moc"
