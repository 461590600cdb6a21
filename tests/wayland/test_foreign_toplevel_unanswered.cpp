// A compositor that lists its windows through the foreign-toplevel manager but lets a minimise
// request go unanswered (sway, which has no minimised state): the workspace stops claiming it can
// hide windows, and says why as the window shows it.
#include "FixedGuardState.h"
#include "WaylandClient.h"

#include "guard/WindowGuardService.h"
#include "wlroots/ForeignToplevelWorkspace.h"

#include <QTest>

#include "Patience.h"

class TestForeignToplevelUnanswered : public QObject {
    Q_OBJECT
private slots:
    void unansweredMinimiseMeansCannotHide() {
        const QString secret = QStringLiteral("org.example.Secret");
        auto workspace = ForeignToplevelWorkspace::connect([&] {
            return QList<DesktopAppInfo>{{secret, {}, QStringLiteral("secret"), true, {}}};
        });
        QVERIFY(workspace);
        QVERIFY(workspace->canHideWindows());
        WindowGuardService guard(*workspace);
        auto client = WaylandClient::start(secret);
        QVERIFY(client);
        QTRY_COMPARE(workspace->runningApplications(secret).size(), 1);

        FixedGuardState state(true, {secret});
        guard.startObserving(state);
        guard.hideAll({secret});
        QTRY_VERIFY(!workspace->canHideWindows());
        QCOMPARE(workspace->cannotHideReason(), QStringLiteral("This desktop doesn't let Velmora hide windows"));
        // What the compositor reports stays the truth: the window still shows.
        QCOMPARE(guard.countVisible({secret}), 1);
        guard.stopObserving();
    }
};

QTEST_GUILESS_MAIN(TestForeignToplevelUnanswered)
#include "test_foreign_toplevel_unanswered.moc"
