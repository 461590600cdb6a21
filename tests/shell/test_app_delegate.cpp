/*
 * Checks the decisions taken at launch, at a quit request, on closing or reopening windows and on
 * becoming active. The pure rules are tested as tables of plain values; the delegate's handlers
 * are then called on a service of fakes, and the fake platform records the policies, alerts and
 * activations that result. Launch comes in two parts: applicationDidFinishLaunching acts at once
 * and posts a second step, which runs only when the test runs the scheduler's tasks. Quit
 * decisions go by the stored record, not by the service's copy of it.
 */
#include "FakeShellPlatform.h"
#include "ServiceFixture.h"
#include "shell/AppDelegate.h"
#include "shell/DesktopShell.h"
#include "shell/WindowLifecycleManager.h"

#include <QTest>

using namespace delegate_rules;
using Policy = std::optional<TaskbarPresence>;
// Makes the optional usable as a column of the policy table.
Q_DECLARE_METATYPE(Policy)

namespace {

// Quit protection is off unless asked for, so a case that names only the Guard tests the Guard
// alone.
SharedState stored(bool guard, bool quitProtection = false) {
    SharedState r;
    r.guardEnabled = guard;
    r.appQuitProtectionEnabled = quitProtection;
    return r;
}

// A delegate on a service of fakes, started from the stored record, as the program starts.
struct DelegateFixture {
    // The order of the members matters: the delegate is built from the ones above it, so it has to
    // come last.
    ServiceFixture fx;
    FakeShellPlatform platform;
    WindowLifecycleManager windows{platform};
    bool loginItem = false;
    int loginItemReads = 0;
    // The delegate gets a question to ask, not an answer. The counter shows when it asks, and the
    // answer is whatever loginItem holds at that moment.
    AppDelegate delegate{fx.store, *fx.service, windows, platform, fx.scheduler, [this] {
                             ++loginItemReads;
                             return loginItem;
                         }};

    // Starts the service but not the delegate: each case calls the handler it is about, so nothing
    // of the launch has happened yet.
    explicit DelegateFixture(const SharedState& record, bool launchedAtLogin = false)
        : fx(record), loginItem(launchedAtLogin) {
        fx.service->start();
    }
};

}  // namespace

class TestAppDelegate : public QObject {
    Q_OBJECT

private slots:
    // Every moment of the policy table, for both kinds of start.
    void activationPolicyTable_data() {
        QTest::addColumn<QString>("moment");
        QTest::addColumn<bool>("loginItem");
        QTest::addColumn<bool>("guard");
        QTest::addColumn<Policy>("expected");
        // An empty policy means that the presence on the taskbar is left as it is, which differs
        // from asking for OnTaskbar.
        const Policy none;
        const Policy onTaskbar = TaskbarPresence::OnTaskbar;
        const Policy trayOnly = TaskbarPresence::TrayOnly;
        QTest::newRow("launch, normal start, Guard on") << "launch" << false << true << onTaskbar;
        QTest::newRow("launch, normal start, Guard off") << "launch" << false << false << onTaskbar;
        // A login start decides nothing yet, even with the Guard on; that is left to the deferred
        // step.
        QTest::newRow("launch, login item") << "launch" << true << true << none;
        // Both later moments go to the tray only if the program was started at login and the Guard
        // is on. Either one alone changes nothing, as the rows below show.
        QTest::newRow("deferred, login item, Guard active") << "deferred" << true << true << trayOnly;
        QTest::newRow("deferred, login item, Guard off") << "deferred" << true << false << none;
        QTest::newRow("deferred, normal start, Guard active") << "deferred" << false << true << none;
        QTest::newRow("close, login item, Guard stored on") << "close" << true << true << trayOnly;
        QTest::newRow("close, login item, Guard stored off") << "close" << true << false << none;
        QTest::newRow("close, normal start, Guard stored on") << "close" << false << true << none;
    }
    void activationPolicyTable() {
        QFETCH(QString, moment);
        QFETCH(bool, loginItem);
        QFETCH(bool, guard);
        QFETCH(Policy, expected);
        // Any moment other than launch and deferred is taken as close. The close rule takes the
        // Guard first and the deferred rule takes the login item first; both are plain booleans,
        // so the compiler would not notice a swap.
        if (moment == "launch")
            QCOMPARE(policyWhenLaunchFinished(loginItem), expected);
        else if (moment == "deferred")
            QCOMPARE(policyInDeferredLaunchStep(loginItem, guard), expected);
        else
            QCOMPARE(policyWhenMainWindowCloses(guard, loginItem), expected);
    }

    // The same table through the delegate's handlers: launch, one turn later, and closing.
    void launchSetsPoliciesInTurn_data() {
        QTest::addColumn<bool>("loginItem");
        QTest::addColumn<bool>("guard");
        // Both lists hold all policies set so far, not just the new ones: an unchanged list after
        // the deferred step means that the step set nothing.
        QTest::addColumn<QList<TaskbarPresence>>("atLaunch");
        QTest::addColumn<QList<TaskbarPresence>>("afterDeferredStep");
        using P = TaskbarPresence;
        QTest::newRow("normal start, Guard on") << false << true << QList{P::OnTaskbar} << QList{P::OnTaskbar};
        // The start at login with the Guard on is the case that needs the second step: nothing at
        // launch, then TrayOnly one turn later.
        QTest::newRow("login item, Guard on") << true << true << QList<P>{} << QList{P::TrayOnly};
        QTest::newRow("login item, Guard off") << true << false << QList<P>{} << QList<P>{};
    }
    void launchSetsPoliciesInTurn() {
        QFETCH(bool, loginItem);
        QFETCH(bool, guard);
        QFETCH(QList<TaskbarPresence>, atLaunch);
        QFETCH(QList<TaskbarPresence>, afterDeferredStep);
        DelegateFixture d(stored(guard), loginItem);
        d.delegate.applicationDidFinishLaunching();
        // Has to be read before the posted task runs, or the two parts of the launch could not be
        // told apart.
        QCOMPARE(d.platform.policies, atLaunch);
        // Launch also registers for closing windows, exactly once; a second registration would
        // handle each close twice.
        QCOMPARE(d.platform.willCloseHandlers.size(), 1);
        // The return value is the number of tasks run, so this both runs the deferred step and
        // proves that launch posted just one.
        QCOMPARE(d.fx.scheduler.runPostedTasks(), 1);
        QCOMPARE(d.platform.policies, afterDeferredStep);
    }

    // The Guard is turned on at launch by the start-up setting: the deferred step sees it.
    void deferredStepSeesTheGuardTurnedOnAtLaunch() {
        SharedState r;
        // The record asks for the Guard at launch instead of storing it as on, so the service
        // turns it on itself in start().
        r.enableGuardOnLaunch = true;
        DelegateFixture d(r, true);
        // The Guard came on while the fixture was built, before the delegate's launch; the rest of
        // the case depends on that.
        QVERIFY(d.fx.service->isGuardActive());
        d.delegate.applicationDidFinishLaunching();
        d.fx.scheduler.runPostedTasks();
        QCOMPARE(d.platform.policies, QList{TaskbarPresence::TrayOnly});
    }

    void loginItemTestIsReadAtLaunch() {
        DelegateFixture d(stored(false));
        // Building the delegate must not ask yet, since the answer belongs to the launch.
        QCOMPARE(d.loginItemReads, 0);
        d.delegate.applicationDidFinishLaunching();
        // How often launch asks is left open; it only has to ask.
        QVERIFY(d.loginItemReads >= 1);
    }

    // Refused only with both stored switches on; the alert is the only effect.
    void quitRequest_data() {
        QTest::addColumn<bool>("guard");
        QTest::addColumn<bool>("protection");
        QTest::addColumn<bool>("refused");
        // A refusal needs both switches: the protection has no effect while the Guard is off.
        QTest::newRow("both on") << true << true << true;
        QTest::newRow("Guard on, protection off") << true << false << false;
        QTest::newRow("Guard off, protection on") << false << true << false;
        QTest::newRow("both off") << false << false << false;
    }
    void quitRequest() {
        QFETCH(bool, guard);
        QFETCH(bool, protection);
        QFETCH(bool, refused);
        DelegateFixture d(stored(guard, protection));
        // Taken before the request, so that the check below shows that neither a refusal nor a
        // consent writes to the store.
        const int writes = d.fx.writes();
        const auto reply = d.delegate.applicationShouldTerminate();
        QCOMPARE(reply == AppDelegate::TerminateReply::Cancel, refused);
        QCOMPARE(d.platform.alerts, refused ? QStringList{"Turn off Guard first"} : QStringList{});
        // The list of texts is empty when the quit is allowed, and constFirst() must not be called
        // on an empty list.
        if (refused)
            QCOMPARE(d.platform.alertInformativeTexts.constFirst(),
                     "App Quit Protection is on. Turn off Guard before quitting Velmora.");
        QCOMPARE(d.fx.writes(), writes);
        QCOMPARE(d.fx.service->guardEnabled(), guard);
    }

    // Where no dialog may show now (a logout without the session manager's leave), a refusal
    // stays a refusal, without the alert; the question is only asked of a refusal.
    void refusalWhereNoDialogMayShow_data() {
        QTest::addColumn<bool>("protection");
        QTest::addColumn<bool>("mayShow");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<int>("alerts");
        QTest::addColumn<int>("asked");
        QTest::newRow("refused, no dialog allowed") << true << false << true << 0 << 1;
        QTest::newRow("refused, dialog allowed") << true << true << true << 1 << 1;
        // No refusal, so there is no alert to ask about: the count stays 0 although mayShow is
        // false.
        QTest::newRow("allowed: nothing asked") << false << false << false << 0 << 0;
    }
    void refusalWhereNoDialogMayShow() {
        QFETCH(bool, protection);
        QFETCH(bool, mayShow);
        QFETCH(bool, refused);
        QFETCH(int, alerts);
        QFETCH(int, asked);
        // The Guard is on in each row, so the protection alone decides between refusal and
        // consent.
        DelegateFixture d(stored(true, protection));
        int questions = 0;
        // Passed as a function so that the delegate can put the question at the moment it needs
        // the answer, and the test can count how often it does.
        const auto reply = d.delegate.applicationShouldTerminate([&] {
            ++questions;
            return mayShow;
        });
        QCOMPARE(reply == AppDelegate::TerminateReply::Cancel, refused);
        QCOMPARE(d.platform.alerts.size(), alerts);
        QCOMPARE(questions, asked);
    }

    // The stored record decides, not the service's copy: another process may have changed it.
    void quitDecisionReadsTheStoredRecord() {
        DelegateFixture d(stored(false, false));
        // The service started with both switches off. The record now says the opposite, and both
        // answers below have to follow the record.
        d.fx.storeAsAnotherProcess(stored(true, true));
        QCOMPARE(d.delegate.applicationShouldTerminate(), AppDelegate::TerminateReply::Cancel);
        QVERIFY(!d.delegate.applicationShouldTerminateAfterLastWindowClosed());
    }

    void unreadableRecordNeverRefuses() {
        DelegateFixture d(stored(true, true));
        // Replaced only after the service has started with both switches on. A record that cannot
        // be read counts as neither switch being on, so the user is never locked into a program
        // that refuses to quit.
        d.fx.suite->values.insert(AppGroupStore::stateKey, "not json");
        QCOMPARE(d.delegate.applicationShouldTerminate(), AppDelegate::TerminateReply::TerminateNow);
        QVERIFY(d.delegate.applicationShouldTerminateAfterLastWindowClosed());
    }

    void lastWindowClosed_data() {
        QTest::addColumn<bool>("guard");
        QTest::addColumn<bool>("quits");
        QTest::newRow("Guard off: quit") << false << true;
        // The Guard alone keeps the program running here; quit protection is off in both rows.
        QTest::newRow("Guard on: keep running") << true << false;
    }
    void lastWindowClosed() {
        QFETCH(bool, guard);
        QFETCH(bool, quits);
        DelegateFixture d(stored(guard));
        QCOMPARE(d.delegate.applicationShouldTerminateAfterLastWindowClosed(), quits);
    }

    void reopen_data() {
        QTest::addColumn<bool>("hasVisibleWindows");
        QTest::addColumn<int>("windowsShown");
        QTest::newRow("visible windows: nothing to do") << true << 0;
        QTest::newRow("no visible window: bring the main window") << false << 1;
    }
    void reopen() {
        QFETCH(bool, hasVisibleWindows);
        QFETCH(int, windowsShown);
        DelegateFixture d(stored(true));
        QWidget main;
        d.windows.mainWindow = &main;
        // The answer is true in both rows; only the effect on the main window depends on whether
        // another window is visible.
        QVERIFY(d.delegate.applicationShouldHandleReopen(hasVisibleWindows));
        // Bringing the window up takes two things, making it the key window and activating the
        // program, and each has to happen once.
        QCOMPARE(d.platform.madeKey.size(), windowsShown);
        QCOMPARE(d.platform.activations, windowsShown);
    }

    // ... and whether the desktop lets us hide windows now (switched on in its own settings).
    void becomingActiveRereadsTheLoginItem() {
        DelegateFixture d(stored(false));
        // Starts from forbidden and goes to allowed, so both answers are seen to come from a fresh
        // look and not from a starting value.
        d.fx.workspace.hidingAllowed = false;
        d.delegate.applicationDidBecomeActive();
        QVERIFY(!d.fx.service->canHideWindows());
        // Counted between the two activations, so the check below proves that the second one asked
        // again.
        const int reads = d.fx.loginItem.statusReads;
        d.fx.workspace.hidingAllowed = true;
        d.delegate.applicationDidBecomeActive();
        QVERIFY(d.fx.loginItem.statusReads > reads);
        QVERIFY(d.fx.service->canHideWindows());
    }

    // Which closing window counts as the main one, and what closing it does.
    void windowClosing_data() {
        QTest::addColumn<bool>("recorded");
        QTest::addColumn<bool>("closingMain");
        QTest::addColumn<bool>("closingVisible");
        QTest::addColumn<bool>("toTray");
        QTest::newRow("the recorded main window") << true << true << true << true;
        QTest::newRow("another window while main is recorded") << true << false << true << false;
        // With no main window recorded, visibility is the substitute: a visible window that closes
        // is taken for the main one, a hidden one is not.
        QTest::newRow("nothing recorded, a visible window") << false << false << true << true;
        QTest::newRow("nothing recorded, a hidden window") << false << false << false << false;
    }
    void windowClosing() {
        QFETCH(bool, recorded);
        QFETCH(bool, closingMain);
        QFETCH(bool, closingVisible);
        QFETCH(bool, toTray);
        // Guard on and started at login, the one combination that leads to the tray. An empty list
        // below can therefore only mean that the window did not count as the main one.
        DelegateFixture d(stored(true), true);
        QWidget main, other;
        if (recorded)
            d.windows.mainWindow = &main;
        QWidget* closing = closingMain ? &main : &other;
        // The widgets are never shown, so the fake platform is told what to answer about their
        // visibility.
        d.platform.visible[closing] = closingVisible;
        d.delegate.mainWindowWillClose(closing);
        QCOMPARE(d.platform.policies, toTray ? QList{TaskbarPresence::TrayOnly} : QList<TaskbarPresence>{});
    }

    void closingTheMainWindowOfANormalStartKeepsThePolicy() {
        // The recorded main window closes with the Guard on, as in the first row above; only the
        // normal start differs, and it is enough to keep the program on the taskbar.
        DelegateFixture d(stored(true), false);
        QWidget main;
        d.windows.mainWindow = &main;
        d.delegate.mainWindowWillClose(&main);
        QVERIFY(d.platform.policies.isEmpty());
    }

    // The background notice where no tray exists, and the window at launch.
    void keptRunningNotice_data() {
        QTest::addColumn<bool>("guard");
        QTest::addColumn<bool>("tray");
        QTest::addColumn<bool>("notified");
        QTest::addColumn<bool>("expected");
        // The one combination that notifies; each row below changes one of its three conditions,
        // and that is enough to silence the notice.
        QTest::newRow("no tray, Guard on, first time") << true << false << false << true;
        QTest::newRow("no tray, Guard on, told before") << true << false << true << false;
        QTest::newRow("tray") << true << true << false << false;
        QTest::newRow("Guard off: the program quits anyway") << false << false << false << false;
    }
    void keptRunningNotice() {
        QFETCH(bool, guard);
        QFETCH(bool, tray);
        QFETCH(bool, notified);
        QFETCH(bool, expected);
        QCOMPARE(shouldNotifyKeptRunning(guard, tray, notified), expected);
    }

    void mainWindowAtLaunch_data() {
        QTest::addColumn<bool>("loginItem");
        QTest::addColumn<bool>("guardActive");
        QTest::addColumn<bool>("shown");
        QTest::newRow("normal start") << false << true << true;
        // A start at login hides the window only while the Guard is active. With the Guard off it
        // is shown like a normal start.
        QTest::newRow("login item, Guard off") << true << false << true;
        QTest::newRow("login item, Guard active: tray only") << true << true << false;
    }
    void mainWindowAtLaunch() {
        QFETCH(bool, loginItem);
        QFETCH(bool, guardActive);
        QFETCH(bool, shown);
        QCOMPARE(presentsMainWindowAtLaunch(loginItem, guardActive), shown);
    }
};

// The window cases create QWidget objects, which need a QApplication even if they are never shown.
QTEST_MAIN(TestAppDelegate)
#include "test_app_delegate.moc"
