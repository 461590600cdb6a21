/*
 * Drives DesktopShell, its windows and its menus inside the test process, with fakes for the
 * platform, the service's surroundings and the notifier. ShellFixture builds a shell from a
 * starting record, starts the service and launches the shell. Tests then act through the window, a
 * menu, the fake platform or performAction, and read the outcome from what the fakes have
 * recorded. Ending the program is replaced by a counter, so a quit that is allowed leaves the test
 * running.
 */
#include "FakeShellPlatform.h"
#include "ServiceFixture.h"
#include "platform/DesktopNotifier.h"
#include "shell/DesktopShell.h"
#include "shell/MainWindow.h"
#include "shell/VelmoraStatusMenu.h"
#include "theme/DarkAppearance.h"
#include "theme/Theme.h"
#include "views/AboutPanel.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>

namespace {

// Keeps the summaries in order and drops the bodies, so tests can check how many notices were sent
// but not their full text.
struct CountingDesktopNotifier : DesktopNotifier {
    QStringList summaries;
    void notify(const QString& summary, const QString&) override { summaries << summary; }
};

// Builds a record from defaults plus the two switches that together decide whether a quit is
// refused.
SharedState record(bool guard, bool protection = false) {
    SharedState r;
    r.guardEnabled = guard;
    r.appQuitProtectionEnabled = protection;
    return r;
}

// The shell on fakes, launched as the program launches it.
struct ShellFixture {
    ServiceFixture fx;
    FakeShellPlatform platform;
    CountingDesktopNotifier notifier;
    // tray and loginItem are read through callbacks that capture the fixture, so the shell gets
    // the current value whenever it asks, and the fixture must not move while the shell lives.
    bool tray = true;
    bool loginItem = false;
    int terminations = 0;
    // Declared last so that it is destroyed first: the shell goes away while the service, platform
    // and notifier it was built with still exist.
    std::unique_ptr<DesktopShell> shell;

    explicit ShellFixture(const SharedState& r, bool launchedAtLogin = false, bool trayAvailable = true)
        : fx(r), tray(trayAvailable), loginItem(launchedAtLogin) {
        shell = std::make_unique<DesktopShell>(DesktopShell::Dependencies{
            fx.store, *fx.service, fx.scheduler, platform, notifier, [this] { return loginItem; },
            [this] { return tray; }, [] { return new QLabel(QStringLiteral("content")); }});
        // Set before launch, so no quit can reach the real way of ending the program. A test reads
        // 1 for a quit that went through and 0 for one that was refused.
        shell->terminate = [this] { ++terminations; };
        fx.service->start();
        shell->launch();
    }
    // Null as long as the shell has made no window, as after a login start with the Guard on.
    MainWindow* window() const { return shell->mainWindow(); }
};

// Compares the whole text and returns null when nothing matches. Most callers trigger the result
// directly, so a renamed menu entry has to be renamed in these tests too.
QAction* actionNamed(QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

}  // namespace

class TestShellWindows : public QObject {
    Q_OBJECT

private slots:
    // Applied before the first window is made, because mainWindowAtLaunch compares the window's
    // palette with the theme's colours.
    void initTestCase() { DarkAppearance::apply(); }

    void mainWindowAtLaunch() {
        ShellFixture s(record(false));
        MainWindow* w = s.window();
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("Velmora"));
        QCOMPARE(w->objectName(), QStringLiteral("main"));
        QCOMPARE(w->size(), QSize(380, 520));
        QCOMPARE(w->minimumSize(), QSize(380, 520));
        // The content is as large as the window itself, so no margin or menu bar takes space from
        // it.
        QCOMPARE(w->content()->size(), QSize(380, 520));
        QCOMPARE(w->palette().color(QPalette::Window), Theme::background());
        QCOMPARE(w->palette().color(QPalette::WindowText), Theme::textPrimary());
        QVERIFY(!(w->windowFlags() & Qt::FramelessWindowHint));  // the window manager's title bar stays
        // The icon may not exist yet when launch returns, so this waits in the event loop instead
        // of checking once.
        QTRY_VERIFY(s.shell->trayIcon());                        // right after the window
        QCOMPARE(s.shell->trayIcon()->contextMenu(), s.shell->statusMenu()->menu());
    }

    // The shell records the window the moment it makes it, and the open action at launch: nothing
    // waits for the window to show.
    void theShellRecordsTheWindowItMakes_data() {
        QTest::addColumn<bool>("loginItemWithGuard");
        QTest::newRow("window shown at launch") << false;
        QTest::newRow("login item, Guard on: no window yet") << true;
    }
    void theShellRecordsTheWindowItMakes() {
        // One flag sets both the Guard and the login start, since it takes the two together to
        // launch without a window.
        QFETCH(bool, loginItemWithGuard);
        ShellFixture s(record(loginItemWithGuard), loginItemWithGuard);
        WindowLifecycleManager& windows = s.shell->windows();
        QVERIFY(windows.openWindowAction);
        // In the login row both sides are null here: no window has been made, and none may be
        // recorded. The same comparison after the open action covers a real window.
        QCOMPARE(windows.mainWindow.data(), static_cast<QWidget*>(s.window()));
        windows.openWindowAction(QStringLiteral("main"));
        QVERIFY(s.window());
        QCOMPARE(windows.mainWindow.data(), static_cast<QWidget*>(s.window()));
    }

    void openingMainAgainBringsTheSameWindow() {
        ShellFixture s(record(false));
        MainWindow* first = s.window();
        // Closing only hides the window. The shell keeps the object, which is why the pointer may
        // still be used and compared below.
        first->close();
        QVERIFY(!first->isVisible());
        s.shell->openWindow(QStringLiteral("main"));
        QCOMPARE(s.window(), first);
        QVERIFY(first->isVisible());
        // An id other than "main" must not create a second main window, which the count below
        // checks. Hidden windows are among the top-level widgets too, so one made but not shown
        // would be counted.
        s.shell->openWindow(QStringLiteral("other"));
        int mains = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            mains += qobject_cast<MainWindow*>(w) ? 1 : 0;
        QCOMPARE(mains, 1);
    }

    void loginItemStartWithTheGuardActiveShowsNoWindow() {
        ShellFixture s(record(true), true);
        QVERIFY(!s.window());
        QVERIFY(s.notifier.summaries.isEmpty());  // the tray shows it
        // The tray's "Show Velmora" still opens it.
        actionNamed(s.shell->statusMenu()->menu(), QStringLiteral("Show Velmora"))->trigger();
        QVERIFY(s.window());
        QVERIFY(s.window()->isVisible());
        // Opening the window from the tray has to put the program on the taskbar as well, and the
        // last policy the platform was given shows it.
        QCOMPARE(s.platform.policies.constLast(), ShellPlatform::TaskbarPresence::OnTaskbar);
    }

    void loginItemStartWithoutTrayTellsWhereItIs() {
        ShellFixture s(record(true), true, false);
        QVERIFY(!s.window());
        // With neither a window nor a tray icon, this one notice is the only sign that the program
        // has started.
        QCOMPARE(s.notifier.summaries.size(), 1);
    }

    // Ctrl+Q and the context menu's quit both ask the delegate.
    void quitPaths_data() {
        QTest::addColumn<bool>("guard");
        QTest::addColumn<bool>("protection");
        QTest::addColumn<bool>("quits");
        QTest::newRow("both on: refused") << true << true << false;
        QTest::newRow("protection off: quits") << true << false << true;
        QTest::newRow("Guard off: quits") << false << true << true;
    }
    // Takes three ways to quit: the keyboard, the context menu and the tray's menu. Each gets a
    // shell of its own, because the counters add up and a quit in one block would distort the
    // next.
    void quitPaths() {
        QFETCH(bool, guard);
        QFETCH(bool, protection);
        QFETCH(bool, quits);
        {
            ShellFixture s(record(guard, protection));
            s.window()->activateWindow();
            // Qt fires a window's shortcut only while that window is active, so the key is sent
            // after activation has been confirmed.
            QVERIFY(QTest::qWaitForWindowActive(s.window()));
            QTest::keyClick(s.window(), Qt::Key_Q, Qt::ControlModifier);
            // With both switches on this expects 0 terminations and 1 alert; with either one off,
            // 1 termination and no alert.
            QCOMPARE(s.terminations, quits ? 1 : 0);
            QCOMPARE(s.platform.alerts.size(), quits ? 0 : 1);
        }
        {
            ShellFixture s(record(guard, protection));
            QMenu* menu = s.window()->makeContextMenu();
            actionNamed(menu, QStringLiteral("Quit Velmora"))->trigger();
            QCOMPARE(s.terminations, quits ? 1 : 0);
            QCOMPARE(s.platform.alerts.size(), quits ? 0 : 1);
        }
        {
            ShellFixture s(record(guard, protection));
            actionNamed(s.shell->statusMenu()->menu(), QStringLiteral("Quit Velmora"))->trigger();
            QCOMPARE(s.terminations, quits ? 1 : 0);
        }
    }

    void aboutLivesInTheContextMenuAndIsOneDialog() {
        ShellFixture s(record(false));
        QMenu* menu = s.window()->makeContextMenu();
        QAction* about = actionNamed(menu, QStringLiteral("About Velmora"));
        QVERIFY(about);
        about->trigger();
        // The menu entry has already opened the panel, so this second request has to return that
        // same one; a new panel would bring the count below to 2.
        AboutPanel* panel = showAboutPanel();
        int panels = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            panels += (qobject_cast<AboutPanel*>(w) && w->isVisible()) ? 1 : 0;
        QCOMPARE(panels, 1);
        QCOMPARE(panel->creditsLabel()->text(), QStringLiteral("Direct download version."));
        QVERIFY(panel->creditsLabel()->alignment() & Qt::AlignHCenter);
        QVERIFY(panel->creditsLabel()->font().pointSizeF() <= QApplication::font().pointSizeF());
        QCOMPARE(panel->creditsLabel()->foregroundRole(), QPalette::WindowText);
        panel->close();
    }

    void desktopActions_data() {
        QTest::addColumn<bool>("guard");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("guardAfter");
        QTest::addColumn<bool>("confirmationShown");
        QTest::addColumn<int>("windowsBroughtUp");
        QTest::newRow("guard-on") << false << "guard-on" << true << false << 0;
        // The Guard is still on after the action: guard-off only opens the confirmation, and
        // brings up the window so that it can be seen.
        QTest::newRow("guard-off asks first") << true << "guard-off" << true << true << 1;
        QTest::newRow("guard-off with the Guard off") << false << "guard-off" << false << false << 0;
    }
    void desktopActions() {
        QFETCH(bool, guard);
        QFETCH(QString, action);
        QFETCH(bool, guardAfter);
        QFETCH(bool, confirmationShown);
        QFETCH(int, windowsBroughtUp);
        ShellFixture s(record(guard));
        QTRY_VERIFY(s.shell->windows().mainWindow);
        // The window is closed first, so one that is brought up afterwards is the work of the
        // action and not left from launch.
        s.window()->close();
        // A known action returns true even when there is nothing to do, as with guard-off while
        // the Guard is already off. Only an unknown name returns false.
        QVERIFY(s.shell->performAction(action));
        QCOMPARE(s.fx.service->guardEnabled(), guardAfter);
        QCOMPARE(s.fx.service->showDisableConfirmation(), confirmationShown);
        QCOMPARE(s.platform.madeKey.size(), windowsBroughtUp);
        QVERIFY(!s.shell->performAction(QStringLiteral("rm -rf")));
    }

    void prepActionHidesGuardedApplications() {
        SharedState r = record(true);
        r.guardedBundleIDs = {QStringLiteral("org.example.Mail")};
        ShellFixture s(r);
        s.fx.runVisible(QStringLiteral("org.example.Mail"), 42);
        // Launching with the Guard on, or the application appearing, may already have led to hide
        // requests, so the action is measured against the count just before it.
        const auto hides = s.fx.workspace.hideRequests.size();
        QVERIFY(s.shell->performAction(QStringLiteral("prep")));
        QVERIFY(s.fx.workspace.hideRequests.size() > hides);
    }

    void closingWithoutTrayNotifiesOnce_data() {
        QTest::addColumn<bool>("tray");
        QTest::addColumn<bool>("guard");
        QTest::addColumn<int>("notices");
        QTest::newRow("no tray, Guard on") << false << true << 1;
        QTest::newRow("tray, Guard on") << true << true << 0;
        QTest::newRow("no tray, Guard off") << false << false << 0;
    }
    void closingWithoutTrayNotifiesOnce() {
        QFETCH(bool, tray);
        QFETCH(bool, guard);
        QFETCH(int, notices);
        ShellFixture s(record(guard), false, tray);
        QTRY_VERIFY(s.shell->windows().mainWindow);
        s.platform.closeWindow(s.window());
        // The second close is there to show that the notice is not repeated: with no tray and the
        // Guard on, two closes still give one summary.
        s.platform.closeWindow(s.window());
        QCOMPARE(s.notifier.summaries.size(), notices);
    }

    // Windows that close because the program ends do not say it goes on in the background.
    void closingOnTheWayOutSaysNothing_data() {
        QTest::addColumn<QString>("end");
        QTest::newRow("quit allowed by the delegate") << "quit";
        QTest::newRow("termination signal") << "signal";
        QTest::newRow("the session manager ends it") << "session";
    }
    void closingOnTheWayOutSaysNothing() {
        QFETCH(QString, end);
        // Guard on and no tray is the combination in which a plain close sends a notice, so
        // silence here comes from the program ending. Protection is off, so the quit row is
        // allowed.
        ShellFixture s(record(true), false, false);
        QVERIFY(s.shell->windows().mainWindow);
        if (end == "signal") {
            s.shell->quitting();
        } else if (end == "session") {
            // The shell learns of this ending through the platform and not by a direct call, the
            // way a session manager's quit reaches it.
            s.platform.endProgram();
        } else {
            s.shell->requestQuit();
            QCOMPARE(s.terminations, 1);
        }
        s.platform.closeWindow(s.window());
        QCOMPARE(s.notifier.summaries, QStringList{});
    }

    // A logout is a quit request like any other: refused with both switches on, with the alert
    // where the session manager lets the program show one.
    void logout_data() {
        QTest::addColumn<bool>("guard");
        QTest::addColumn<bool>("protection");
        QTest::addColumn<bool>("interaction");
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<int>("alerts");
        QTest::newRow("both on: refused with the alert") << true << true << true << true << 1;
        // Here the request for a dialog is made and denied: the logout is cancelled with 0 alerts
        // and 1 interaction request, and nothing is handed back because nothing was granted.
        QTest::newRow("both on, no dialog allowed: refused") << true << true << false << true << 0;
        QTest::newRow("protection off: goes ahead") << true << false << true << false << 0;
        QTest::newRow("Guard off: goes ahead") << false << true << true << false << 0;
    }
    void logout() {
        QFETCH(bool, guard);
        QFETCH(bool, protection);
        QFETCH(bool, interaction);
        QFETCH(bool, cancelled);
        QFETCH(int, alerts);
        ShellFixture s(record(guard, protection));
        FakeSessionEnd session;
        // Decides whether the fake session grants leave to show a dialog; the shell finds out only
        // by asking.
        session.interaction = interaction;
        s.platform.endSession(session);
        QCOMPARE(session.cancelled, cancelled);
        QCOMPARE(s.platform.alerts.size(), alerts);
        // Leave to show a dialog holds up the whole logout: asked for only to refuse, and handed
        // back once the alert is gone.
        QCOMPARE(session.interactionRequests, cancelled ? 1 : 0);
        QCOMPARE(session.released, cancelled && interaction);
        QCOMPARE(s.terminations, 0);  // the session manager ends the program, not the shell
    }

    // One logout, one decision: the record as it was asked about decides, even when it changes
    // while the session manager makes the program wait for leave to show the alert. A logout is
    // never called off without the alert saying why.
    void logoutDecidesOnce() {
        ShellFixture s(record(true, true));
        FakeSessionEnd session;
        // Switches protection off in the stored record in the middle of the request. A shell that
        // read the record again afterwards would find the quit allowed and could drop the alert
        // after refusing the logout.
        session.whileAsked = [&s] { s.fx.storeAsAnotherProcess(record(true, false)); };
        s.platform.endSession(session);
        QVERIFY(session.cancelled);
        QCOMPARE(s.platform.alerts, QStringList{"Turn off Guard first"});
    }

    // After a logout went ahead, the session manager's quit closes the window: that close asks
    // nothing again and does not say the program keeps running.
    void allowedLogoutEndsWithoutAskingAgain_data() {
        QTest::addColumn<bool>("guard");
        QTest::addColumn<bool>("tray");
        QTest::newRow("Guard off: the last window would quit") << false << true;
        QTest::newRow("Guard on, no tray: the close would tell") << true << false;
    }
    void allowedLogoutEndsWithoutAskingAgain() {
        QFETCH(bool, guard);
        QFETCH(bool, tray);
        ShellFixture s(record(guard), false, tray);
        FakeSessionEnd session;
        // Protection is off in both rows, so the logout goes ahead whether the Guard is on or not.
        s.platform.endSession(session);
        QVERIFY(!session.cancelled);
        s.platform.endProgram();
        s.platform.closeWindow(s.window());
        // Emitted by hand so that the shell gets the signal for sure, whatever the fake platform
        // does on a close. With the Guard off it would otherwise lead to a quit of the shell's
        // own.
        emit qApp->lastWindowClosed();
        QCOMPARE(s.terminations, 0);
        QCOMPARE(s.notifier.summaries, QStringList{});
        QVERIFY(s.platform.alerts.isEmpty());
    }

    // Another program may call the logout off after Velmora let it go ahead: Velmora then runs on
    // as before, and its own quit still asks and ends it.
    void aLogoutCalledOffElsewhereLeavesTheQuitAsItWas() {
        ShellFixture s(record(false));
        FakeSessionEnd session;
        s.platform.endSession(session);
        QVERIFY(!session.cancelled);
        // Turning both switches on after the logout was allowed shows that its answer is not kept:
        // the next quit is judged by the new record and refused.
        s.fx.storeAsAnotherProcess(record(true, true));
        s.shell->requestQuit();
        QCOMPARE(s.platform.alerts.size(), 1);
        QCOMPARE(s.terminations, 0);
        s.fx.storeAsAnotherProcess(record(false));
        // With the switches off again the same request goes through, so neither the logout nor the
        // refusal has left the shell unable to quit.
        s.shell->requestQuit();
        QCOMPARE(s.terminations, 1);
    }

    // A burst of the same action runs it now and once more at the end of the burst, however
    // many requests it held; another action is not held up by it.
    void actionBurstsAreCoalesced() {
        SharedState r = record(true);
        r.guardedBundleIDs = {QStringLiteral("org.example.Mail")};
        ShellFixture s(r);
        s.fx.runVisible(QStringLiteral("org.example.Mail"), 42);
        // Every prep that runs announces the record once.
        const int before = s.fx.notifications();
        // Counts the runs since the baseline, so announcements from the launch and from the
        // application appearing do not matter.
        const auto preps = [&s, before] { return s.fx.notifications() - before; };
        // The loop does not return to the event loop, so no timer can fire in between: the first
        // request runs at once and the other 99 are held back, though all return true.
        for (int i = 0; i < 100; ++i)
            QVERIFY(s.shell->performAction(QStringLiteral("prep")));
        QCOMPARE(preps(), 1);
        // The spy has to exist before guard-off is asked for, because the confirmation is raised
        // within that call.
        QSignalSpy asked(s.fx.service.get(), &VelmoraService::showDisableConfirmationChanged);
        QVERIFY(s.shell->performAction(QStringLiteral("guard-off")));  // runs at once: asks first
        QCOMPARE(asked.size(), 1);
        // The held requests run as a single prep once the event loop turns, which brings the total
        // from 1 to 2.
        QTRY_COMPARE(preps(), 2);
        // Waits two more burst intervals to show that the closing run does not set off another:
        // 100 requests end as 2 runs.
        QTest::qWait(2 * DesktopShell::actionBurstMs);
        QCOMPARE(preps(), 2);
        QVERIFY(!s.shell->performAction(QStringLiteral("no-such")));
    }

    void reopenBringsTheClosedWindowBack() {
        ShellFixture s(record(true));
        QTRY_VERIFY(s.shell->windows().mainWindow);
        s.window()->close();
        s.shell->reopen();
        QVERIFY(s.window()->isVisible());
        // Being visible is not enough: the window also has to be the last one the platform was
        // asked to bring to the front.
        QCOMPARE(s.platform.madeKey.constLast(), static_cast<QWidget*>(s.window()));
    }
};

QTEST_MAIN(TestShellWindows)
#include "test_shell_windows.moc"
