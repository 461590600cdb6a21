// The window list a Wayland backend keeps from its compositor's reports: a window whose app id
// several installed entries claim is every one of theirs, so the Guard hides it when any of
// them is guarded.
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
    void report(const QString& event, const QString& key, const QString& appId) {
        MirroredWindow w;
        w.key = key;
        w.appId = appId;
        w.pid = 100;
        agentReported(event, w);
    }
    bool canHideWindows() const override { return true; }
    using MirroredWorkspace::desktopIdsOf;
    QStringList minimized;

protected:
    void minimizeWindows(const QStringList& keys) override { minimized += keys; }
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
        // The launch is reported for each, so the Guard's handler sees the guarded one.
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

    void plainAppIdIsOneApplicationsWindow() {
        Mirror mirror;
        mirror.report(QStringLiteral("added"), QStringLiteral("w2"), QStringLiteral("org.example.Notes"));
        QCOMPARE(mirror.desktopIdsOf(QStringLiteral("w2")), QStringList{QStringLiteral("org.example.Notes")});
        QVERIFY(mirror.runningApplications(QStringLiteral("org.example.Secret")).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestMirroredWorkspace)
#include "test_mirrored_workspace.moc"
