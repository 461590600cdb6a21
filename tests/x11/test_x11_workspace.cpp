#include "FixedGuardState.h"
#include "Probe.h"
#include "TestClient.h"

#include "desktops/DesktopWorkspace.h"
#include "guard/WindowGuardService.h"
#include "x11/X11Workspace.h"

#include <QSignalSpy>
#include <QTest>
#include <sys/socket.h>
#include <xcb/xcb_ewmh.h>

namespace {

// The applications installed on this test desktop.
QList<DesktopAppInfo> installedApps() {
    // The first field is the id that tests pass to hideAll, countVisible and runningApplications.
    // The second is matched with the class part of a client's "instance,Class" argument:
    // "secret,SecretApp" leads to org.example.Secret. The org.example.Late entry leaves it empty,
    // so a window cannot reach that entry by class and has to name the id itself.
    return {
        {"org.example.Secret", "SecretApp", "", true, {}},
        {"org.example.Other", "OtherApp", "", true, {}},
        {"guarded-term", "GuardedTerm", "", true, {}},
        {"org.example.Late", "", "", true, {}},
        {"org.example.Dock", "DockApp", "", true, {}},
        // Two entries claiming one class: the second is no less its application.
        {"org.example.Shared", "SharedApp", "", true, {}},
        {"org.example.SharedToo", "SharedApp", "", true, {}},
    };
}

}  // namespace

class TestX11Workspace : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void guardOnHidesEveryWindowOfGuardedAppsOnly();
    void newWindowOfGuardedAppIsHiddenOnAppearance();
    void activatedHiddenWindowIsHiddenAgain();
    void selfShowingAppStaysHidden_data();
    void selfShowingAppStaysHidden();
    void withdrawnAndShownAgainIsHiddenAgain();
    void guardOffLeavesEverythingAlone();
    void lateIdentityIsRecognised();
    void windowsWithoutPidAreGroupedByXRes();
    void windowNamingItsApplicationLate_data();
    void windowNamingItsApplicationLate();
    void userMinimisedWindowIsNotRestored();
    void classSharedByTwoEntriesIsHiddenForEither_data();
    void classSharedByTwoEntriesIsHiddenForEither();
    void claimedPidOfGuardedProcessIsNotBelieved();
    void ownWindowsAreNeverHidden();
    void longWmClassIsReadWhole();
    void countVisible_data();
    void countVisible();
    void countVisibleTellsApartApplicationsOfOneProcess_data();
    void countVisibleTellsApartApplicationsOfOneProcess();
    void hideAllAndCountCostConstantRoundTrips();
    void countFollowsTheFrame();
    void windowManagersStateComesFirst();
    void windowDestroyedMidPassChangesOnlyTheCount();
    void lostConnectionStopsQuietly();
    void hiddenWindowLeavesTaskBarAndPagerWhileGuarded_data();
    void hiddenWindowLeavesTaskBarAndPagerWhileGuarded();
    void flagsLeftByAnEarlierRunAreSettledAtStart_data();
    void flagsLeftByAnEarlierRunAreSettledAtStart();
    void pendingHideIsNotAskedAgain();
    void pendingHideOutlivesTheWindowManagersOtherWrites_data();
    void pendingHideOutlivesTheWindowManagersOtherWrites();
    void everyListedWindowIsHidden();
    void guardedWindowLaunchedWhileGuardedIsNeverShown_data();
    void guardedWindowLaunchedWhileGuardedIsNeverShown();
    void initialStateGoesBackOnceNotGuarded_data();
    void initialStateGoesBackOnceNotGuarded();
    void hintsRewrittenBeforeMappingAreHeldAgain();
    void hintsWrittenBackWithOurStateKeepTheClientsOwn();
    void initialStateLeftByAnEarlierRunIsSettledAtStart_data();
    void initialStateLeftByAnEarlierRunIsSettledAtStart();
    void newWindowsAreReadWithoutWaiting();
    void theWorkspaceEnforcesThePolicyItself();
    void desktopWorkspaceUsesTheXServer();

private:
    // The three ways the Guard stops covering a window: switched off, its application taken
    // off the list, the program quitting.
    void endTheGuardsCover(const QString& how) {
        if (how == "guard off") {
            guard_->stopObserving();
        } else if (how == "unguarded") {
            state_.ids = {"org.example.Shared"};
            guard_->hideAll(state_.ids);
        } else {
            guard_.reset();
            workspace_.reset();
        }
    }
    void guardOn(const QStringList& ids) {
        state_ = FixedGuardState(true, ids);
        guard_->startObserving(state_);
        guard_->hideAll(ids);
    }
    bool allIconic(const QList<xcb_window_t>& windows) {
        for (xcb_window_t w : windows)
            if (!probe_->iconic(w))
                return false;
        return !windows.isEmpty();
    }

    // Members are destroyed in reverse order, so guard_ goes before the state_ and workspace_ it
    // was given, even when cleanup() has not reset them. Keep the workspace declared ahead of the
    // guard.
    std::unique_ptr<Probe> probe_;
    std::unique_ptr<X11Workspace> workspace_;
    // Changed in place by guardOn() and by the test that drops an application from the guarded ids
    // while the Guard stays on.
    FixedGuardState state_;
    std::unique_ptr<WindowGuardService> guard_;
    // Index order is the order in which a test started its clients, and the tests refer to them by
    // that index. Clearing the vector is how the clients are ended.
    std::vector<std::unique_ptr<TestClient>> clients_;
};

// The probe comes first because the later checks depend on it. The guard is built on a reference
// to the workspace, so the workspace has to exist and be able to hide windows before the service
// is made. Nothing is guarded yet: a test turns the Guard on itself.
void TestX11Workspace::init() {
    probe_ = std::make_unique<Probe>();
    QVERIFY(probe_->ok());
    auto connection = X11Connection::open();
    QVERIFY(connection);
    workspace_ = std::make_unique<X11Workspace>(std::move(connection), installedApps);
    QVERIFY(workspace_->canHideWindows());
    guard_ = std::make_unique<WindowGuardService>(*workspace_);
}

void TestX11Workspace::cleanup() {
    // The guard refers to the workspace and goes first. Both are gone before the clients end, so
    // the closing of the test windows is no longer observed. The probe has to stay until last,
    // since the wait below asks it whether the windows have disappeared.
    guard_.reset();
    workspace_.reset();
    clients_.clear();
    // The next test starts on an empty desktop.
    QTRY_VERIFY(probe_->windowsOfClass("SecretApp").isEmpty() && probe_->windowsOfClass("OtherApp").isEmpty());
    probe_.reset();
}

// Covers the main path: several windows, several processes and several applications at once, with
// an unguarded application as the control.
void TestX11Workspace::guardOnHidesEveryWindowOfGuardedAppsOnly() {
    // One instance with a main window, a transient dialog and a utility window; a second instance;
    // an unguarded application; a stock X client.
    clients_.push_back(TestClient::start({"--class", "secret,SecretApp", "--windows", "3", "--transient"}));
    clients_.push_back(TestClient::start({"--class", "secret,SecretApp", "--type", "utility"}));
    clients_.push_back(TestClient::start({"--class", "other,OtherApp", "--windows", "2"}));
    clients_.push_back(TestClient::startProgram("xterm", {"-class", "GuardedTerm"}));
    for (size_t i = 0; i < clients_.size(); ++i)
        QVERIFY2(clients_[i], qPrintable(QString::number(i)));
    // The xterm was started as a plain program, so its window is looked up by class through the
    // probe and may take a moment to appear. The guarded list built further down reads that lookup
    // only once, so the wait has to come first.
    QTRY_COMPARE(probe_->windowsOfClass("GuardedTerm").size(), 1);
    // The count is of applications, not of windows or processes: the two SecretApp instances give
    // 1, the xterm 1 and OtherApp with its two windows 1, which makes 3.
    QTRY_COMPARE(guard_->countVisible({"org.example.Secret", "guarded-term", "org.example.Other"}), 3);

    guardOn({"org.example.Secret", "guarded-term"});

    QList<xcb_window_t> guarded = clients_[0]->windows + clients_[1]->windows + probe_->windowsOfClass("GuardedTerm");
    // Three windows of the first client, one of the second and one xterm. Checking the sum first
    // makes sure that none is missing from the list that must become iconic.
    QCOMPARE(guarded.size(), 5);
    QTRY_VERIFY(allIconic(guarded));
    // One entry per process, so the two instances of the same application stay apart here although
    // countVisible() merges them.
    QCOMPARE(workspace_->runningApplications("org.example.Secret").size(), 2);
    for (const RunningApplication& app : workspace_->runningApplications("org.example.Secret"))
        QTRY_VERIFY(workspace_->isHidden(app));
    QTRY_COMPARE(guard_->countVisible({"org.example.Secret", "guarded-term"}), 0);

    for (xcb_window_t w : clients_[2]->windows)
        QVERIFY(probe_->normal(w));
    QCOMPARE(guard_->countVisible({"org.example.Other"}), 1);
}

// After guardOn() the test makes no further hide request, so the windows opened from here on can
// only be iconified by the guard reacting to what the workspace reports.
void TestX11Workspace::newWindowOfGuardedAppIsHiddenOnAppearance() {
    clients_.push_back(TestClient::start({"--class", "secret,SecretApp"}));
    QVERIFY(clients_[0]);
    guardOn({"org.example.Secret"});
    QTRY_VERIFY(allIconic(clients_[0]->windows));

    // A further window of the running instance, then a new instance.
    const xcb_window_t later = clients_[0]->openWindow();
    QVERIFY(later);
    QTRY_VERIFY(probe_->iconic(later));
    // Two windows from a new process: the whole instance must be hidden, not just the window whose
    // appearance announced it.
    clients_.push_back(TestClient::start({"--class", "secret,SecretApp", "--windows", "2"}));
    QVERIFY(clients_[1]);
    QTRY_VERIFY(allIconic(clients_[1]->windows));
}

void TestX11Workspace::activatedHiddenWindowIsHiddenAgain() {
    // Another window takes the focus whenever the guarded one is iconified.
    clients_.push_back(TestClient::start({"--class", "other,OtherApp"}));
    clients_.push_back(TestClient::start({"--class", "secret,SecretApp"}));
    QVERIFY(clients_[0] && clients_[1]);
    int activations = 0;
    const QMetaObject::Connection token = QObject::connect(workspace_.get(), &Workspace::applicationActivated,
                                                           [&](const std::optional<RunningApplication>& app) {
                                                               if (app && app->desktopId == "org.example.Secret")
                                                                   ++activations;
                                                           });
    guardOn({"org.example.Secret"});
    const xcb_window_t w = clients_[1]->windows.first();
    QTRY_VERIFY(probe_->iconic(w));

    // Again and again, at once: each activation reaches us among other events at its own moment,
    // sometimes before we have seen the window iconified at all.
    for (int round = 0; round < 10; ++round) {
        const int before = activations;
        QCOMPARE(QProcess::execute("wmctrl", {"-i", "-a", QString::number(w)}), 0);
        QTRY_VERIFY(activations > before);
        QTRY_VERIFY(probe_->iconic(w));
    }
    QTRY_COMPARE(guard_->countVisible({"org.example.Secret"}), 0);
    QObject::disconnect(token);
}

void TestX11Workspace::selfShowingAppStaysHidden_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("activates itself") << "--reactivate";
    QTest::newRow("maps itself out of the iconic state") << "--remap";
}

void TestX11Workspace::selfShowingAppStaysHidden() {
    // The client shows each of its windows again whenever it is iconified, three times.
    QFETCH(QString, how);
    clients_.push_back(TestClient::start({"--class", "secret,SecretApp", how, "3"}));
    QVERIFY(clients_[0]);
    int activations = 0;
    const QMetaObject::Connection token = QObject::connect(workspace_.get(), &Workspace::applicationActivated,
                                                           [&](const std::optional<RunningApplication>& app) {
                                                               if (app && app->desktopId == "org.example.Secret")
                                                                   ++activations;
                                                           });
    guardOn({"org.example.Secret"});
    QTRY_VERIFY(activations >= 3);
    QTRY_VERIFY(allIconic(clients_[0]->windows));
    QTest::qWait(100);
    QVERIFY(allIconic(clients_[0]->windows));
    QObject::disconnect(token);
}

void TestX11Workspace::withdrawnAndShownAgainIsHiddenAgain() {
    // Applications that close to a tray icon unmap their window and map it again later.
    clients_.push_back(TestClient::start({"--class", "secret,SecretApp"}));
    QVERIFY(clients_[0]);
    guardOn({"org.example.Secret"});
    const xcb_window_t w = clients_[0]->windows.first();
    QTRY_VERIFY(probe_->iconic(w));

    QCOMPARE(clients_[0]->command("withdraw"), QByteArray("withdrawn"));
    // The window must have left the probe's list before it is mapped again. Without this wait the
    // contains() check below could be met by the old listing, and the second hiding would not be
    // tested.
    QTRY_VERIFY(probe_->windowsOfClass("SecretApp").isEmpty());
    QCOMPARE(clients_[0]->command("map"), QByteArray("mapped"));
    QTRY_VERIFY(probe_->windowsOfClass("SecretApp").contains(w));
    QTRY_VERIFY(probe_->iconic(w));
    QTRY_COMPARE(guard_->countVisible({"org.example.Secret"}), 0);
}

void TestX11Workspace::guardOffLeavesEverythingAlone() {
    clients_.push_back(TestClient::start({"--class", "secret,SecretApp"}));
    QVERIFY(clients_[0]);
    state_ = FixedGuardState(false, {"org.example.Secret"});
    guard_->startObserving(state_);
    int launches = 0;
    const QMetaObject::Connection token =
        QObject::connect(workspace_.get(), &Workspace::applicationLaunched,
                         [&](const std::optional<RunningApplication>&) { ++launches; });

    clients_.push_back(TestClient::start({"--class", "secret,SecretApp"}));
    QVERIFY(clients_[1]);
    QTRY_VERIFY(launches > 0);  // the guard has seen the launch and let it be
    QCOMPARE(QProcess::execute("wmctrl", {"-i", "-a", QString::number(clients_[0]->windows.first())}), 0);
    QTest::qWait(200);  // time for a wrongly sent iconify request to take effect
    QVERIFY(probe_->normal(clients_[0]->windows.first()));
    QVERIFY(probe_->normal(clients_[1]->windows.first()));
    QCOMPARE(guard_->countVisible({"org.example.Secret"}), 1);
    QObject::disconnect(token);
}

void TestX11Workspace::lateIdentityIsRecognised() {
    guardOn({"org.example.Late"});
    clients_.push_back(TestClient::start({"--class", "anonymous,Anonymous"}));
    QVERIFY(clients_[0]);
    const xcb_window_t w = clients_[0]->windows.first();
    QTRY_VERIFY(workspace_->runningApplication(clients_[0]->pid()).has_value());
    QVERIFY(probe_->normal(w));
    QCOMPARE(workspace_->runningApplication(clients_[0]->pid())->desktopId, QString());

    QCOMPARE(clients_[0]->command("gtk org.example.Late"), QByteArray("gtk-set"));
    QTRY_VERIFY(probe_->iconic(w));
    QCOMPARE(workspace_->runningApplication(clients_[0]->pid())->desktopId, QString("org.example.Late"));
}

// The two windows carry no pid of their own, but they must still be joined into one running
// application that has the client's real process id. Treating each window as its own application
// would give 2 in the first check.
void TestX11Workspace::windowsWithoutPidAreGroupedByXRes() {
    clients_.push_back(TestClient::start({"--class", "secret,SecretApp", "--windows", "2", "--no-pid"}));
    QVERIFY(clients_[0]);
    QTRY_COMPARE(workspace_->runningApplications("org.example.Secret").size(), 1);
    QCOMPARE(workspace_->runningApplications("org.example.Secret").first().pid, clients_[0]->pid());
    QCOMPARE(guard_->countVisible({"org.example.Secret"}), 1);
}

void TestX11Workspace::windowNamingItsApplicationLate_data() {
    // One process shows a guarded application; it opens a window with a generic class, maps it,
    // and names the window's real application 30 ms later (as an office suite does).
    QTest::addColumn<QStringList>("guarded");
    QTest::addColumn<bool>("unguardedShownToo");  // the process also shows an unguarded application
    QTest::addColumn<QByteArray>("realClass");    // "-": never named
    QTest::addColumn<bool>("endsHidden");
    const QStringList secret{"org.example.Secret"};
    QTest::newRow("its application is not guarded") << secret << false << QByteArray("other,OtherApp") << false;
    QTest::newRow("its application is guarded too")
        << QStringList{"org.example.Secret", "guarded-term"} << false << QByteArray("term,GuardedTerm") << true;
    QTest::newRow("never named, process shows only a guarded one") << secret << false << QByteArray("-") << true;
    QTest::newRow("process shows several, unguarded named") << secret << true << QByteArray("other,OtherApp") << false;
    // When the process also shows an unguarded application and the window never says whose it is,
    // the window ends hidden. Doubt is settled in favour of hiding, and only a name that leads to
    // an unguarded application brings the window back.
    QTest::newRow("process shows several, never named") << secret << true << QByteArray("-") << true;
}

void TestX11Workspace::windowNamingItsApplicationLate() {
    QFETCH(QStringList, guarded);
    QFETCH(bool, unguardedShownToo);
    QFETCH(QByteArray, realClass);
    QFETCH(bool, endsHidden);
    clients_.push_back(TestClient::start({"--class", "secret,SecretApp"}));
    QVERIFY(clients_[0]);
    TestClient& suite = *clients_[0];
    const xcb_window_t guardedWindow = suite.windows.first();
    if (unguardedShownToo)
        QVERIFY(suite.openWindow("other,OtherApp"));
    guardOn(guarded);
    QTRY_VERIFY(probe_->iconic(guardedWindow));

    // The window is mapped with a class that matches no entry and gets its real class after 30 ms.
    // The guard thus meets it first as an unnamed window of a process that shows a guarded
    // application.
    const xcb_window_t late = suite.openLateWindow("generic,Generic", realClass, 30);
    QVERIFY(late);
    if (endsHidden) {
        QTRY_VERIFY(probe_->iconic(late));
    } else {
        // Hidden for a moment at most: it ends on screen, and stays there.
        QTRY_VERIFY(probe_->normal(late));
        // The first check may pass before the guard has reacted at all. Waiting 300 ms, ten times
        // the naming delay, lets a temporary hide and its reversal finish before the window is
        // read again.
        QTest::qWait(300);
        QVERIFY(probe_->normal(late));
    }
    QVERIFY(probe_->iconic(guardedWindow));
    // A late window of OtherApp may still be on screen here, but OtherApp is not in the guarded
    // list, so the window does not count although its process also belongs to SecretApp.
    QTRY_COMPARE(guard_->countVisible(guarded), 0);
}

void TestX11Workspace::userMinimisedWindowIsNotRestored() {
    // The user minimised the window before its real application was known: it stays minimised.
    clients_.push_back(TestClient::start({"--class", "secret,SecretApp"}));
    QVERIFY(clients_[0]);
    // The 500 ms delay leaves time to minimise the window and put the Guard on while its
    // application is still unknown. The probe sends the iconify request, so it is not one the
    // guard has made and must later take back.
    const xcb_window_t late = clients_[0]->openLateWindow("generic,Generic", "other,OtherApp", 500);
    QVERIFY(late);
    probe_->iconify(late);
    QTRY_VERIFY(probe_->iconic(late));
    guardOn({"org.example.Secret"});
    QTRY_VERIFY(probe_->iconic(clients_[0]->windows.first()));
    // This entry appears once the late name has been recognised. Only from then on could a
    // mistaken restore happen, so the fixed wait starts after it.
    QTRY_COMPARE(workspace_->runningApplications("org.example.Other").size(), 1);
    QTest::qWait(300);
    QVERIFY(probe_->iconic(late));
}

void TestX11Workspace::classSharedByTwoEntriesIsHiddenForEither_data() {
    QTest::addColumn<QString>("guarded");
    QTest::newRow("the entry that sorts first") << "org.example.Shared";
    QTest::newRow("the other entry") << "org.example.SharedToo";
}

// Both ids must lead to the same window, for counting as well as for hiding. A lookup that kept
// only one entry per class would pass one row and fail the other.
void TestX11Workspace::classSharedByTwoEntriesIsHiddenForEither() {
    QFETCH(QString, guarded);
    clients_.push_back(TestClient::start({"--class", "shared,SharedApp"}));
    QVERIFY(clients_[0]);
    QTRY_COMPARE(guard_->countVisible({guarded}), 1);
    guardOn({guarded});
    QTRY_VERIFY(allIconic(clients_[0]->windows));
    QTRY_COMPARE(guard_->countVisible({guarded}), 0);
}

void TestX11Workspace::claimedPidOfGuardedProcessIsNotBelieved() {
    // A window of no known application claims to belong to a guarded process.
    clients_.push_back(TestClient::start({"--class", "secret,SecretApp"}));
    QVERIFY(clients_[0]);
    clients_.push_back(
        TestClient::start({"--class", "stray,Stray", "--claim-pid", QString::number(clients_[0]->pid())}));
    QVERIFY(clients_[1]);
    guardOn({"org.example.Secret"});
    QTRY_VERIFY(probe_->iconic(clients_[0]->windows.first()));
    QTRY_COMPARE(workspace_->runningApplication(clients_[1]->pid()).has_value(), true);
    QCOMPARE(workspace_->runningApplication(clients_[1]->pid())->desktopId, QString());
    QTest::qWait(200);
    QVERIFY(probe_->normal(clients_[1]->windows.first()));
}

void TestX11Workspace::ownWindowsAreNeverHidden() {
    // This process shows a window of its own; another claims this process's pid for a guarded
    // application's window.
    const xcb_window_t own = probe_->openWindow();
    QVERIFY(own);
    QTRY_VERIFY(probe_->normal(own));
    // The claim works in neither direction: the client's window is still hidden although it names
    // this process, and this process's own window stays up although a guarded window claims the
    // same pid.
    clients_.push_back(TestClient::start(
        {"--class", "secret,SecretApp", "--claim-pid", QString::number(QCoreApplication::applicationPid())}));
    QVERIFY(clients_[0]);
    guardOn({"org.example.Secret"});
    QTRY_VERIFY(probe_->iconic(clients_[0]->windows.first()));
    QTest::qWait(200);
    QVERIFY(probe_->normal(own));
    probe_->destroy(own);
    probe_->sync();
}

void TestX11Workspace::longWmClassIsReadWhole() {
    // The class comes after an instance of 5000 bytes.
    clients_.push_back(TestClient::start({"--class", QString(5000, QLatin1Char('x')) + ",SecretApp"}));
    QVERIFY(clients_[0]);
    guardOn({"org.example.Secret"});
    QTRY_VERIFY(allIconic(clients_[0]->windows));
}

void TestX11Workspace::countVisible_data() {
    QTest::addColumn<QList<QStringList>>("clients");
    QTest::addColumn<bool>("hideFirst");
    QTest::addColumn<int>("expected");

    const QStringList secret{"--class", "secret,SecretApp"};
    QTest::newRow("two visible instances count once") << QList<QStringList>{secret, secret} << false << 1;
    QTest::newRow("several windows of one instance count once")
        << QList<QStringList>{secret + QStringList{"--windows", "3"}} << false << 1;
    QTest::newRow("opacity under 0.01") << QList<QStringList>{secret + QStringList{"--opacity", "0.005"}} << false << 0;
    QTest::newRow("opacity 0.01 counts") << QList<QStringList>{secret + QStringList{"--opacity", "0.0101"}} << false
                                         << 1;
    QTest::newRow("dock") << QList<QStringList>{{"--class", "dock,DockApp", "--type", "dock"}} << false << 0;
    QTest::newRow("dialog counts") << QList<QStringList>{secret + QStringList{"--type", "dialog"}} << false << 1;
    QTest::newRow("hidden application") << QList<QStringList>{secret, secret} << true << 0;
    QTest::newRow("two guarded applications")
        << QList<QStringList>{secret, {"--class", "other,OtherApp"}} << false << 2;
}

void TestX11Workspace::countVisible() {
    QFETCH(QList<QStringList>, clients);
    QFETCH(bool, hideFirst);
    QFETCH(int, expected);
    const QStringList guarded{"org.example.Secret", "org.example.Other", "org.example.Dock"};
    QList<xcb_window_t> all;
    for (const QStringList& args : clients) {
        clients_.push_back(TestClient::start(args));
        QVERIFY(clients_.back());
        all += clients_.back()->windows;
    }
    if (hideFirst) {
        // This calls hideAll without observing, so it is a single request to hide what is open
        // now. Waiting until the collected windows are iconic keeps the count from being taken
        // halfway through.
        guard_->hideAll(guarded);
        QTRY_VERIFY(allIconic(all));
    }
    QTRY_COMPARE(guard_->countVisible(guarded), expected);
}

void TestX11Workspace::countVisibleTellsApartApplicationsOfOneProcess_data() {
    QTest::addColumn<QStringList>("guarded");
    QTest::addColumn<QStringList>("hidden");
    QTest::addColumn<int>("expected");
    const QString secret = "org.example.Secret", other = "org.example.Other";
    // The upper window is the one opened second, SecretApp, and the lower one is OtherApp. With
    // both guarded and the upper hidden, SecretApp adds 0 and OtherApp 1, so the row expects 1.
    // Working by process instead of by window would hide or count the two together.
    QTest::newRow("guarded one, over the other") << QStringList{secret} << QStringList{} << 1;
    QTest::newRow("both guarded, both shown") << QStringList{secret, other} << QStringList{} << 2;
    QTest::newRow("both guarded, upper hidden") << QStringList{secret, other} << QStringList{secret} << 1;
    QTest::newRow("both guarded, lower hidden") << QStringList{secret, other} << QStringList{other} << 1;
}

void TestX11Workspace::countVisibleTellsApartApplicationsOfOneProcess() {
    // One process shows windows of two applications (an office suite, a browser's web apps).
    QFETCH(QStringList, guarded);
    QFETCH(QStringList, hidden);
    QFETCH(int, expected);
    clients_.push_back(TestClient::start({"--class", "other,OtherApp"}));
    QVERIFY(clients_[0]);
    const xcb_window_t lower = clients_[0]->windows.first();
    const xcb_window_t upper = clients_[0]->openWindow("secret,SecretApp");
    QVERIFY(upper);
    // One process must yield two running applications, one for each class it shows. The hiding
    // below relies on this split.
    QTRY_COMPARE(workspace_->runningApplications("org.example.Secret").size(), 1);
    QCOMPARE(workspace_->runningApplications("org.example.Other").size(), 1);

    // For the rows that hide nothing the list is empty, and hideAll must then leave both windows
    // up. The two checks below expect that as false.
    guard_->hideAll(hidden);
    QTRY_COMPARE(probe_->iconic(upper), hidden.contains("org.example.Secret"));
    QTRY_COMPARE(probe_->iconic(lower), hidden.contains("org.example.Other"));
    QTRY_COMPARE(guard_->countVisible(guarded), expected);
}

void TestX11Workspace::hideAllAndCountCostConstantRoundTrips() {
    // Many instances of one application, each its own process.
    for (int i = 0; i < 8; ++i) {
        clients_.push_back(TestClient::start({"--class", "secret,SecretApp"}));
        QVERIFY(clients_.back());
    }
    QList<xcb_window_t> all;
    for (const auto& client : clients_)
        all += client->windows;
    // The round trips are measured only after all eight processes are known, so the cost of
    // discovering them is not charged to hideAll.
    QTRY_COMPARE(workspace_->runningApplications("org.example.Secret").size(), 8);
    QTRY_COMPARE(guard_->countVisible({"org.example.Secret"}), 1);

    quint64 before = workspace_->roundTrips();
    guard_->hideAll({"org.example.Secret"});
    // The limit of 2 does not grow with the number of processes. Asking the server once for each
    // of the eight instances and waiting for each answer would cost at least 8 round trips.
    QVERIFY2(workspace_->roundTrips() - before <= 2, qPrintable(QString::number(workspace_->roundTrips() - before)));
    QTRY_VERIFY(allIconic(all));

    QTRY_COMPARE(guard_->countVisible({"org.example.Secret"}), 0);
    // Dropping the cache makes the next count read from the server. Without it the count could be
    // answered from memory and the limit would prove nothing.
    workspace_->invalidateCache();
    before = workspace_->roundTrips();
    QCOMPARE(guard_->countVisible({"org.example.Secret"}), 0);
    QVERIFY2(workspace_->roundTrips() - before <= 2, qPrintable(QString::number(workspace_->roundTrips() - before)));
}

void TestX11Workspace::countFollowsTheFrame() {
    // The window manager can take a window off the screen by unmapping its frame alone: the
    // window itself stays mapped and none of its properties change.
    clients_.push_back(TestClient::start({"--class", "other,OtherApp"}));
    QVERIFY(clients_[0]);
    const xcb_window_t frame = probe_->frameOf(clients_[0]->windows.first());
    QVERIFY(frame);
    QTRY_COMPARE(guard_->countVisible({"org.example.Other"}), 1);
    // The frame belongs to the window manager, and the probe unmaps it directly. The count must
    // drop from 1 to 0 even though the Guard was never put on and the client did nothing.
    probe_->unmap(frame);
    probe_->sync();
    QTRY_COMPARE(guard_->countVisible({"org.example.Other"}), 0);
}

void TestX11Workspace::windowManagersStateComesFirst() {
    // The window manager says the window shows (WM_STATE Normal); the client's own write into
    // _NET_WM_STATE does not hide it.
    clients_.push_back(TestClient::start({"--class", "secret,SecretApp"}));
    QVERIFY(clients_[0]);
    const xcb_window_t w = clients_[0]->windows.first();
    QCOMPARE(clients_[0]->command("net-hidden"), QByteArray("net-hidden-set"));
    QTest::qWait(100);
    QVERIFY(probe_->normal(w));
    // The contradicting flag has had time to arrive, and the application still counts as visible.
    // The hiding after it matters as well: if the flag were believed, the window would be taken
    // for hidden already and never be asked for.
    QCOMPARE(guard_->countVisible({"org.example.Secret"}), 1);
    guardOn({"org.example.Secret"});
    QTRY_VERIFY(probe_->iconic(w));
}

void TestX11Workspace::windowDestroyedMidPassChangesOnlyTheCount() {
    clients_.push_back(TestClient::start({"--class", "secret,SecretApp", "--windows", "2"}));
    clients_.push_back(TestClient::start({"--class", "other,OtherApp"}));
    QVERIFY(clients_[0] && clients_[1]);
    const QStringList guarded{"org.example.Secret", "org.example.Other"};
    QTRY_COMPARE(guard_->countVisible(guarded), 2);

    // The windows go while the window manager still lists them: the next pass reads them and
    // finds them gone.
    workspace_->invalidateCache();
    // No wait that runs the event loop stands between these requests and the count, so the count
    // has to cope with the gone windows inside its own pass. The sync makes sure that the server
    // has carried out the destruction first.
    probe_->destroy(clients_[0]->windows[1]);
    probe_->destroy(clients_[1]->windows[0]);
    probe_->sync();
    // SecretApp keeps one of its two windows and gives 1, OtherApp has lost its only one and gives
    // 0. A window that is gone changes the number but must not be taken for a lost connection,
    // hence the check that hiding still works.
    QCOMPARE(guard_->countVisible(guarded), 1);
    QVERIFY(workspace_->canHideWindows());

    guardOn(guarded);
    QTRY_VERIFY(probe_->iconic(clients_[0]->windows[0]));
    QTRY_COMPARE(guard_->countVisible(guarded), 0);
}

void TestX11Workspace::lostConnectionStopsQuietly() {
    clients_.push_back(TestClient::start({"--class", "secret,SecretApp"}));
    QVERIFY(clients_[0]);
    // This test breaks its connection, so it builds a workspace and a guard of its own and leaves
    // the fixture's intact. The descriptor has to be read before the move, which leaves the local
    // pointer empty.
    auto connection = X11Connection::open();
    QVERIFY(connection);
    const int fd = xcb_get_file_descriptor(connection->raw());
    X11Workspace workspace(std::move(connection), installedApps);
    WindowGuardService guard(workspace);
    QTRY_COMPARE(guard.countVisible({"org.example.Secret"}), 1);
    const FixedGuardState state(true, {"org.example.Secret"});
    guard.startObserving(state);

    ::shutdown(fd, SHUT_RDWR);  // the X server goes away
    // Shutting the socket down leaves the descriptor open and in xcb's hands, so only the traffic
    // ends. Dropping the cache then forces the next call onto the dead connection instead of
    // answering from stored data.
    workspace.invalidateCache();
    QCOMPARE(guard.countVisible({"org.example.Secret"}), 0);
    QVERIFY(!workspace.canHideWindows());
    guard.hideAll({"org.example.Secret"});
    QVERIFY(workspace.runningApplications("org.example.Secret").isEmpty());
    // Without a connection the answer is no value at all, which callers can tell apart from an
    // empty list meaning that nothing is on screen.
    QVERIFY(!workspace.onScreenWindows().has_value());
    QTest::qWait(50);  // the event loop keeps running without the connection
    // Read through the probe's own connection, which still works: the hideAll sent after the loss
    // has not reached the window.
    QVERIFY(probe_->normal(clients_[0]->windows.first()));
}

void TestX11Workspace::hiddenWindowLeavesTaskBarAndPagerWhileGuarded_data() {
    QTest::addColumn<QString>("release");
    QTest::addColumn<QStringList>("own");  // flags the guarded window sets itself
    // The "release" text selects a branch in the test: "guard off" and "unguarded" are compared
    // literally, and anything else is treated as quitting. The "own" flags are those that must
    // survive the release.
    QTest::newRow("Guard off") << "guard off" << QStringList{};
    QTest::newRow("application no longer guarded") << "unguarded" << QStringList{};
    QTest::newRow("quit, window skips the pager itself") << "quit" << QStringList{"SKIP_PAGER"};
    QTest::newRow("Guard off, window skips the task bar itself") << "guard off" << QStringList{"SKIP_TASKBAR"};
}

void TestX11Workspace::hiddenWindowLeavesTaskBarAndPagerWhileGuarded() {
    QFETCH(QString, release);
    QFETCH(QStringList, own);
    QStringList args{"--class", "secret,SecretApp", "--windows", "2"};
    if (!own.isEmpty())
        args << "--net-state" << own.join(u',');
    clients_.push_back(TestClient::start(args));
    clients_.push_back(TestClient::start({"--class", "other,OtherApp"}));
    QVERIFY(clients_[0] && clients_[1]);
    const QList<xcb_window_t> guarded = clients_[0]->windows;
    const xcb_window_t other = clients_[1]->windows.first();
    // A guarded window the user minimised before the Guard went on: held hidden from then on.
    probe_->iconify(guarded[1]);
    QTRY_VERIFY(probe_->iconic(guarded[1]));

    guardOn({"org.example.Secret", "org.example.Shared"});
    const QStringList both{"SKIP_TASKBAR", "SKIP_PAGER"};
    for (xcb_window_t w : guarded) {
        QTRY_VERIFY(probe_->iconic(w));
        QTRY_COMPARE(probe_->skipFlags(w), both);
    }

    endTheGuardsCover(release);
    for (xcb_window_t w : guarded) {
        QTRY_COMPARE(probe_->skipFlags(w), own);
        QVERIFY(!probe_->hasAddedRecord(w));
        QVERIFY(probe_->iconic(w));  // taken off the lists only: still minimised
    }
    // A window the Guard never hid was never touched.
    QCOMPARE(probe_->skipFlags(other), QStringList());
    QVERIFY(!probe_->hasAddedRecord(other));
}

void TestX11Workspace::flagsLeftByAnEarlierRunAreSettledAtStart_data() {
    // A run that crashed left a guarded window minimised and off the task bar and the pager.
    QTest::addColumn<bool>("guardOnNow");
    QTest::addColumn<QStringList>("guardedNow");
    QTest::addColumn<bool>("keeps");
    QTest::newRow("Guard off") << false << QStringList{"org.example.Secret"} << false;
    QTest::newRow("Guard on, still guarded") << true << QStringList{"org.example.Secret"} << true;
    QTest::newRow("Guard on, no longer guarded") << true << QStringList{"org.example.Shared"} << false;
}

void TestX11Workspace::flagsLeftByAnEarlierRunAreSettledAtStart() {
    QFETCH(bool, guardOnNow);
    QFETCH(QStringList, guardedNow);
    QFETCH(bool, keeps);
    // The running guard and workspace go first, so that they neither see nor change the leftovers
    // being prepared below. New ones are made afterwards to play the next start.
    guard_.reset();
    workspace_.reset();
    clients_.push_back(TestClient::start({"--class", "secret,SecretApp", "--net-state", "SKIP_PAGER"}));
    clients_.push_back(TestClient::start({"--class", "other,OtherApp"}));
    QVERIFY(clients_[0] && clients_[1]);
    const xcb_window_t w = clients_[0]->windows.first();
    probe_->iconify(w);
    QCOMPARE(QProcess::execute("wmctrl", {"-i", "-r", QString::number(w), "-b", "add,skip_taskbar"}), 0);
    // The window set SKIP_PAGER itself and wmctrl added SKIP_TASKBAR, but the record names only
    // the latter. That record is what lets the next run tell the two flags apart and remove just
    // one.
    probe_->leaveAddedRecord(w, {probe_->ewmh()->_NET_WM_STATE_SKIP_TASKBAR});
    QTRY_VERIFY(probe_->iconic(w));
    QTRY_COMPARE(probe_->skipFlags(w), QStringList({"SKIP_TASKBAR", "SKIP_PAGER"}));

    auto connection = X11Connection::open();
    QVERIFY(connection);
    workspace_ = std::make_unique<X11Workspace>(std::move(connection), installedApps);
    guard_ = std::make_unique<WindowGuardService>(*workspace_);
    if (guardOnNow)
        guardOn(guardedNow);
    else
        guard_->stopObserving();  // as the service starts with the Guard stored off
    if (keeps) {
        QTest::qWait(200);
        QCOMPARE(probe_->skipFlags(w), QStringList({"SKIP_TASKBAR", "SKIP_PAGER"}));
        // While the application is still guarded the record must stay along with the flags, or a
        // later release could not tell which flag to take away.
        QVERIFY(probe_->hasAddedRecord(w));
    } else {
        // Only what the crashed run added goes; the window's own flag stays.
        QTRY_COMPARE(probe_->skipFlags(w), QStringList({"SKIP_PAGER"}));
        QVERIFY(!probe_->hasAddedRecord(w));
    }
    QCOMPARE(probe_->skipFlags(clients_[1]->windows.first()), QStringList());
}

void TestX11Workspace::pendingHideIsNotAskedAgain() {
    // Every new window of an instance, and every activation, makes the guard hide the instance
    // again: windows already asked for are not asked again before the window manager answers.
    RootRequests requests;
    QVERIFY(requests.ok());
    clients_.push_back(TestClient::start({"--class", "secret,SecretApp"}));
    QVERIFY(clients_[0]);
    guardOn({"org.example.Secret"});
    const xcb_window_t first = clients_[0]->windows.first();
    QTRY_VERIFY(probe_->iconic(first));
    const RunningApplication app = workspace_->runningApplications("org.example.Secret").value(0);
    // Opened and not yet answered: asked for once, whatever the passes in between.
    const xcb_window_t late = clients_[0]->openWindow();
    QVERIFY(late);
    // These calls go straight to the workspace and do not run the event loop in between, so no
    // answer can be taken in. Twenty passes must not become twenty requests for the late window:
    // the check allows two at most. The first window is iconic already and stays at one.
    for (int i = 0; i < 20; ++i)
        workspace_->hide(app);
    QTRY_VERIFY(probe_->iconic(late));
    QTest::qWait(100);
    QCOMPARE(requests.count(first, requests.wmChangeState()), 1);
    QVERIFY2(requests.count(late, requests.wmChangeState()) <= 2,
             qPrintable(QString::number(requests.count(late, requests.wmChangeState()))));
    // Shown again, it is a new case: asked for again.
    QCOMPARE(QProcess::execute("wmctrl", {"-i", "-a", QString::number(first)}), 0);
    QTRY_VERIFY(requests.count(first, requests.wmChangeState()) == 2);
    QTRY_VERIFY(probe_->iconic(first));
}

void TestX11Workspace::pendingHideOutlivesTheWindowManagersOtherWrites_data() {
    QTest::addColumn<QString>("write");
    QTest::newRow("WM_STATE written as Normal again") << "WM_STATE";
    QTest::newRow("_NET_WM_STATE written again") << "_NET_WM_STATE";
    QTest::newRow("window left the lists and came back") << "lists";
}

void TestX11Workspace::pendingHideOutlivesTheWindowManagersOtherWrites() {
    // A window manager working through a long backlog writes the window's state and its lists
    // before it gets to our request. None of that answers it: however often the instance is hidden
    // again meanwhile (here on each activation), the window is asked for once.
    QFETCH(QString, write);
    RootRequests requests;
    QVERIFY(requests.ok());
    clients_.push_back(TestClient::start({"--class", "secret,SecretApp"}));
    QVERIFY(clients_[0]);
    const xcb_window_t w = clients_[0]->windows.first();
    QTRY_VERIFY(probe_->normal(w));
    int activations = 0;
    const QMetaObject::Connection token = QObject::connect(workspace_.get(), &Workspace::applicationActivated,
                                                           [&](const std::optional<RunningApplication>& app) {
                                                               if (app && app->desktopId == "org.example.Secret")
                                                                   ++activations;
                                                           });
    const xcb_ewmh_connection_t* ewmh = probe_->ewmh();
    {
        PausedWindowManager paused(probe_->windowManagerPid());
        QVERIFY(paused.ok());
        guardOn({"org.example.Secret"});
        QTRY_COMPARE(requests.count(w, requests.wmChangeState()), 1);
        for (int round = 0; round < 5; ++round) {
            if (write == "WM_STATE") {
                probe_->setWmState(w, 1);
            } else if (write == "_NET_WM_STATE") {
                probe_->setAtoms(w, ewmh->_NET_WM_STATE, probe_->atoms(w, ewmh->_NET_WM_STATE));
            } else {
                for (xcb_atom_t list : {ewmh->_NET_CLIENT_LIST, ewmh->_NET_CLIENT_LIST_STACKING}) {
                    const QList<xcb_window_t> listed = probe_->rootWindows(list);
                    QList<xcb_window_t> without = listed;
                    without.removeAll(w);
                    probe_->setRootWindows(list, without);
                    QTest::qWait(20);
                    probe_->setRootWindows(list, listed);
                }
            }
            const int before = activations;
            probe_->setRootWindows(ewmh->_NET_ACTIVE_WINDOW, {w});
            QTRY_VERIFY(activations > before);
        }
        QTest::qWait(50);
        QCOMPARE(requests.count(w, requests.wmChangeState()), 1);
    }
    // Once the window manager gets to it, that one request is enough.
    QTRY_VERIFY(probe_->iconic(w));
    QTest::qWait(100);
    QCOMPARE(requests.count(w, requests.wmChangeState()), 1);
    QObject::disconnect(token);
}

void TestX11Workspace::everyListedWindowIsHidden() {
    // More windows than fit a 4 KiB read of the window manager's lists; the window manager is
    // stopped and the lists written here, so it need not take on so many windows for the test.
    constexpr int count = 1100;
    RootRequests requests;
    QVERIFY(requests.ok());
    const xcb_ewmh_connection_t* ewmh = probe_->ewmh();
    const xcb_atom_t lists[] = {ewmh->_NET_CLIENT_LIST, ewmh->_NET_CLIENT_LIST_STACKING};
    QHash<xcb_atom_t, QList<xcb_window_t>> saved;
    for (xcb_atom_t list : lists)
        saved.insert(list, probe_->rootWindows(list));
    PausedWindowManager paused(probe_->windowManagerPid());
    QVERIFY(paused.ok());
    guardOn({"org.example.Secret"});
    clients_.push_back(
        TestClient::start({"--class", "secret,SecretApp", "--windows", QString::number(count), "--no-wait"}));
    QVERIFY(clients_[0]);
    const QList<xcb_window_t> windows = clients_[0]->windows;
    QCOMPARE(windows.size(), count);
    for (xcb_atom_t list : lists)
        probe_->setRootWindows(list, saved.value(list) + windows);

    QTRY_COMPARE_WITH_TIMEOUT(requests.total(requests.wmChangeState()), count, 30000);
    for (xcb_window_t w : windows)
        QCOMPARE(requests.count(w, requests.wmChangeState()), 1);
    // Gone before the window manager wakes to the windows, and the lists as they were.
    clients_.clear();
    for (xcb_atom_t list : lists)
        probe_->setRootWindows(list, saved.value(list));
}

void TestX11Workspace::desktopWorkspaceUsesTheXServer() {
    clients_.push_back(TestClient::start({"--class", "secret,SecretApp"}));
    QVERIFY(clients_[0]);
    // Goes through the factory and the general interface, with a real client to find. This shows
    // that on an X desktop the factory hands out a workspace that can hide windows and recognises
    // applications, and not merely one that answers.
    const std::unique_ptr<Workspace> desktop = makeDesktopWorkspace(installedApps);
    QVERIFY(desktop->canHideWindows());
    QTRY_COMPARE(desktop->runningApplications("org.example.Secret").size(), 1);
}

namespace {
// WM_HINTS words as the test client writes them (nine, the rest zero); none for none.
QList<quint32> hintWords(const QList<quint32>& first) {
    if (first.isEmpty())
        return {};
    QList<quint32> words = first;
    words.resize(9, 0);
    return words;
}
QList<quint32> startingIconic(const QList<quint32>& own) {
    QList<quint32> words = own.isEmpty() ? QList<quint32>(9, 0) : own;
    words[0] |= 2;
    words[2] = 3;
    return words;
}
QString wordList(const QList<quint32>& words) {
    QStringList parts;
    for (quint32 w : words)
        parts.append(QString::number(w));
    return parts.join(u',');
}
}  // namespace

void TestX11Workspace::guardedWindowLaunchedWhileGuardedIsNeverShown_data() {
    // The client maps each window once someone has rewritten its hints (or after 5 s, when it
    // would show, and the guard would minimise it only then).
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QList<quint32>>("own");  // the client's own WM_HINTS
    QTest::newRow("no hints of its own") << QStringList{} << QList<quint32>{};
    QTest::newRow("asks for the Normal state, takes no focus")
        << QStringList{"--hints", "3,0,1"} << QList<quint32>{3, 0, 1};
    QTest::newRow("a main window and its dialog") << QStringList{"--windows", "2", "--transient"} << QList<quint32>{};
}

void TestX11Workspace::guardedWindowLaunchedWhileGuardedIsNeverShown() {
    QFETCH(QStringList, args);
    QFETCH(QList<quint32>, own);
    ShownWatch watch;
    QVERIFY(watch.ok());
    guardOn({"org.example.Secret"});
    // Started without blocking the event loop, which the workspace answers from.
    clients_.push_back(
        TestClient::launch(QStringList{"--class", "secret,SecretApp", "--map-when-hinted", "5000"} + args));
    clients_.push_back(TestClient::launch({"--class", "other,OtherApp", "--hints", "1,1,1"}));
    QVERIFY(clients_[0] && clients_[1]);
    QTRY_VERIFY(clients_[0]->ready() && clients_[1]->ready());
    for (xcb_window_t w : clients_[0]->windows) {
        QTRY_VERIFY(probe_->iconic(w));
        QVERIFY2(!watch.everShown(w), qPrintable(watch.why(w)));
        const QList<quint32> states = watch.states(w);
        QVERIFY(!states.isEmpty());
        QVERIFY2(!states.contains(1u), qPrintable(wordList(states)));
        // Every field the client set stays as it was.
        QCOMPARE(probe_->hints(w), startingIconic(hintWords(own)));
        QTRY_COMPARE(probe_->skipFlags(w), QStringList({"SKIP_TASKBAR", "SKIP_PAGER"}));
    }
    QTRY_COMPARE(guard_->countVisible({"org.example.Secret"}), 0);
    // An unguarded window is never touched.
    const xcb_window_t other = clients_[1]->windows.first();
    QTRY_VERIFY(probe_->normal(other));
    QCOMPARE(probe_->hints(other), hintWords({1, 1, 1}));
    QVERIFY(!probe_->hasInitialStateRecord(other));
    QCOMPARE(probe_->skipFlags(other), QStringList());
}

void TestX11Workspace::initialStateGoesBackOnceNotGuarded_data() {
    QTest::addColumn<QString>("release");
    QTest::addColumn<QList<quint32>>("own");    // the client's own WM_HINTS
    QTest::addColumn<QStringList>("ownFlags");  // the _NET_WM_STATE flags it set itself
    QTest::newRow("Guard off, no hints of its own") << "guard off" << QList<quint32>{} << QStringList{};
    QTest::newRow("Guard off, input only") << "guard off" << QList<quint32>{1, 0} << QStringList{};
    QTest::newRow("Guard off, its own Normal state, skips the pager itself")
        << "guard off" << QList<quint32>{3, 1, 1} << QStringList{"SKIP_PAGER"};
    QTest::newRow("application no longer guarded") << "unguarded" << QList<quint32>{1, 1} << QStringList{};
    QTest::newRow("quit") << "quit" << QList<quint32>{3, 1, 1} << QStringList{};
}

void TestX11Workspace::initialStateGoesBackOnceNotGuarded() {
    // The window waits unmapped (a program that opens its window later, or one that was
    // withdrawn): while guarded it is to start iconic; afterwards it maps as its client asks.
    QFETCH(QString, release);
    QFETCH(QList<quint32>, own);
    QFETCH(QStringList, ownFlags);
    QStringList args{"--class", "secret,SecretApp", "--unmapped"};
    if (!own.isEmpty())
        args << "--hints" << wordList(own);
    if (!ownFlags.isEmpty())
        args << "--net-state" << ownFlags.join(u',');
    clients_.push_back(TestClient::start(args));
    clients_.push_back(TestClient::start({"--class", "other,OtherApp", "--unmapped", "--hints", "1,1"}));
    QVERIFY(clients_[0] && clients_[1]);
    const xcb_window_t w = clients_[0]->windows.first();
    const xcb_window_t other = clients_[1]->windows.first();
    guardOn({"org.example.Secret"});
    QTRY_COMPARE(probe_->hints(w), startingIconic(hintWords(own)));
    QVERIFY(probe_->hasInitialStateRecord(w));
    QTRY_COMPARE(probe_->skipFlags(w), QStringList({"SKIP_TASKBAR", "SKIP_PAGER"}));

    endTheGuardsCover(release);
    QTRY_COMPARE(probe_->hints(w), hintWords(own));
    QVERIFY(!probe_->hasInitialStateRecord(w));
    QTRY_COMPARE(probe_->skipFlags(w), ownFlags);
    QVERIFY(!probe_->hasAddedRecord(w));
    // Mapped now, it shows as its client asked.
    QCOMPARE(clients_[0]->command("map"), QByteArray("mapped"));
    QTRY_VERIFY(probe_->normal(w));
    // The unguarded window was never touched.
    QCOMPARE(probe_->hints(other), hintWords({1, 1}));
    QVERIFY(!probe_->hasInitialStateRecord(other));
    QCOMPARE(probe_->skipFlags(other), QStringList());
}

void TestX11Workspace::hintsRewrittenBeforeMappingAreHeldAgain() {
    clients_.push_back(TestClient::start({"--class", "secret,SecretApp", "--unmapped", "--hints", "1,1"}));
    QVERIFY(clients_[0]);
    const xcb_window_t w = clients_[0]->windows.first();
    guardOn({"org.example.Secret"});
    QTRY_COMPARE(probe_->hints(w), startingIconic(hintWords({1, 1})));
    // The client writes its hints again, as toolkits do just before they map a window.
    QCOMPARE(clients_[0]->command("hints 3,0,1"), QByteArray("hints-set"));
    QTRY_COMPARE(probe_->hints(w), startingIconic(hintWords({3, 0, 1})));
    // What goes back is what the client wrote last.
    guard_->stopObserving();
    QTRY_COMPARE(probe_->hints(w), hintWords({3, 0, 1}));
}

void TestX11Workspace::hintsWrittenBackWithOurStateKeepTheClientsOwn() {
    // The client reads the hints back and writes them again with another field changed, the
    // iconic state it found kept (an xterm does): its own state is still the one it had.
    clients_.push_back(TestClient::start({"--class", "secret,SecretApp", "--unmapped", "--hints", "1,1"}));
    QVERIFY(clients_[0]);
    const xcb_window_t w = clients_[0]->windows.first();
    guardOn({"org.example.Secret"});
    QTRY_COMPARE(probe_->hints(w), startingIconic(hintWords({1, 1})));
    QCOMPARE(clients_[0]->command("hints 3,0,3"), QByteArray("hints-set"));
    QTest::qWait(100);
    QCOMPARE(probe_->hints(w), hintWords({3, 0, 3}));
    guard_->stopObserving();
    QTRY_COMPARE(probe_->hints(w), hintWords({1, 0, 0}));
    QVERIFY(!probe_->hasInitialStateRecord(w));
}

void TestX11Workspace::initialStateLeftByAnEarlierRunIsSettledAtStart_data() {
    // A run that crashed left an unmapped guarded window to start iconic.
    QTest::addColumn<bool>("guardOnNow");
    QTest::addColumn<bool>("keeps");
    QTest::newRow("Guard off") << false << false;
    QTest::newRow("Guard on, still guarded") << true << true;
}

void TestX11Workspace::initialStateLeftByAnEarlierRunIsSettledAtStart() {
    QFETCH(bool, guardOnNow);
    QFETCH(bool, keeps);
    guard_.reset();
    workspace_.reset();
    clients_.push_back(TestClient::start({"--class", "secret,SecretApp", "--unmapped", "--hints", "1,1"}));
    QVERIFY(clients_[0]);
    const xcb_window_t w = clients_[0]->windows.first();
    const QList<quint32> own = hintWords({1, 1});
    probe_->leaveInitialState(w, startingIconic(own), {1, 0, 0});

    auto connection = X11Connection::open();
    QVERIFY(connection);
    workspace_ = std::make_unique<X11Workspace>(std::move(connection), installedApps);
    guard_ = std::make_unique<WindowGuardService>(*workspace_);
    if (guardOnNow)
        guardOn({"org.example.Secret"});
    else
        guard_->stopObserving();  // as the service starts with the Guard stored off
    if (keeps) {
        QTest::qWait(200);
        QCOMPARE(probe_->hints(w), startingIconic(own));
        QVERIFY(probe_->hasInitialStateRecord(w));
        // Held for this run now: the client's own state still goes back when the Guard goes off.
        guard_->stopObserving();
    }
    QTRY_COMPARE(probe_->hints(w), own);
    QVERIFY(!probe_->hasInitialStateRecord(w));
}

void TestX11Workspace::newWindowsAreReadWithoutWaiting() {
    // Nobody asks the workspace anything while windows come and the window manager takes them
    // on: every reading of them is answered while the event loop runs, none waited for.
    QTRY_COMPARE(workspace_->runningApplications("org.example.Secret").size(), 0);
    const quint64 before = workspace_->roundTrips();
    for (int i = 0; i < 3; ++i) {
        clients_.push_back(TestClient::start({"--class", "secret,SecretApp"}));
        QVERIFY(clients_.back());
    }
    QTest::qWait(300);
    QCOMPARE(workspace_->roundTrips(), before);
    QCOMPARE(workspace_->runningApplications("org.example.Secret").size(), 3);
    QCOMPARE(workspace_->roundTrips(), before);
}

// No window guard watches the events: the policy handed to the workspace is all it takes, and
// one launch is one decision, one request at most.
void TestX11Workspace::theWorkspaceEnforcesThePolicyItself() {
    RootRequests sent;
    QVERIFY(sent.ok());
    clients_.push_back(TestClient::start({"--class", "secret,SecretApp"}));
    QVERIFY(clients_[0]);
    guard_.reset();
    workspace_->setGuardPolicy(GuardPolicy(true, {"org.example.Secret"}));
    const xcb_window_t first = clients_[0]->windows.first();
    workspace_->hide(workspace_->runningApplications("org.example.Secret").value(0));
    QTRY_VERIFY(probe_->iconic(first));

    // Known only through its process, it is not held to start iconic: iconified on its launch.
    const xcb_window_t stray = clients_[0]->openWindow("stray,Stray");
    // Named by its class, it is held when the hold comes before the client maps it (a running
    // client maps at once), else iconified on its launch.
    const xcb_window_t named = clients_[0]->openWindow("secret,SecretApp");
    QVERIFY(stray && named);
    QTRY_VERIFY(probe_->iconic(stray) && probe_->iconic(named));
    QTest::qWait(100);
    QCOMPARE(sent.count(stray, sent.wmChangeState()), 1);
    QVERIFY(sent.count(named, sent.wmChangeState()) <= 1);
    QCOMPARE(sent.count(first, sent.wmChangeState()), 1);
}

// Sets up a QCoreApplication, which supplies the event loop that signals and the QTRY waits need
// without Qt opening windows itself. The moc include after it is required because the class with
// Q_OBJECT is defined in a source file.
QTEST_GUILESS_MAIN(TestX11Workspace)
#include "test_x11_workspace.moc"
