/*
 * Drives VelmoraService through its public setters and checks what it shows, stores, announces and
 * asks of the desktop. Each test builds its own ServiceFixture, usually seeds a record, calls
 * start and then acts, so no state passes from one test to the next. Time stands still unless the
 * test moves it: fireTimers makes the poll tick, and runPostedTasks runs what the service has
 * queued. Counts of writes and notifications are compared beside the values, because a change that
 * saves too often is as wrong here as one that does not save.
 */
#include "ServiceFixture.h"

#include <QSignalSpy>
#include <QTest>
#include <QMetaMethod>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

// What the service puts before the login item's own message, so lastError reads as this text
// followed by, say, "Permission denied".
const QString prefix = QStringLiteral("Could not update Open at login: ");

// The other fields keep SharedState's defaults; a test that needs one of them sets it on the
// result before it builds the fixture.
SharedState record(bool guardOn, QStringList ids = {}) {
    SharedState r;
    r.guardEnabled = guardOn;
    r.guardedBundleIDs = std::move(ids);
    return r;
}

}  // namespace

class TestVelmoraService : public QObject {
    Q_OBJECT

private slots:
    // --- start ---

    void startAppliesTheStoredRecord_data() {
        QTest::addColumn<bool>("storedGuard");
        QTest::addColumn<bool>("onLaunch");
        QTest::addColumn<bool>("guardAfter");
        QTest::addColumn<int>("writes");
        QTest::newRow("stored off") << false << false << false << 0;
        QTest::newRow("stored on") << true << false << true << 0;
        // Only this row alters the record, from Guard off to Guard on, so it alone costs a write.
        // In the row after it the Guard is on already and the launch setting has nothing left to
        // do.
        QTest::newRow("stored off, on at launch") << false << true << true << 1;
        QTest::newRow("stored on, on at launch") << true << true << true << 0;
    }
    void startAppliesTheStoredRecord() {
        QFETCH(bool, storedGuard);
        QFETCH(bool, onLaunch);
        QFETCH(bool, guardAfter);
        QFETCH(int, writes);
        SharedState r = record(storedGuard, {"org.example.Mail"});
        r.enableGuardOnLaunch = onLaunch;
        ServiceFixture f(r);
        // The application is running before start, so finding it hidden shows that start deals
        // with what is already open and not just with later launches.
        const RunningApplication mail = f.runVisible("org.example.Mail", 100);

        f.service->start();

        QCOMPARE(f.service->guardEnabled(), guardAfter);
        QCOMPARE(f.service->isGuardActive(), guardAfter);
        QCOMPARE(f.service->guardedBundleIDs(), QStringList{"org.example.Mail"});
        QCOMPARE(f.guard.isObserving(), guardAfter);
        QCOMPARE(f.workspace.isHidden(mail), guardAfter);
        QCOMPARE(f.service->isVisibilityTimerRunning(), guardAfter);
        QCOMPARE(f.scheduler.liveTimers().size(), guardAfter ? 1 : 0);
        // The count is 0 in all four rows for two reasons: with the Guard on the window has been
        // hidden, and with the Guard off a visible window is not counted.
        QCOMPARE(f.service->visibleGuardedCount(), 0);
        QCOMPARE(f.stored().guardEnabled, guardAfter);
        QCOMPARE(f.writes(), writes);
        QCOMPARE(f.notifications(), writes);

        // The window guard reads the Guard from the service: a later instance follows it too.
        const RunningApplication late = f.workspace.addApp("org.example.Mail", 101);
        f.workspace.fire(FakeWorkspace::Event::Launch, late);
        QCOMPARE(f.workspace.isHidden(late), guardAfter);
    }

    // Every live property that start changes is announced with the value it leaves it at; one it
    // leaves as it was is not announced. The order of the announcements is start's own business.
    void startAnnouncesEveryLiveProperty_data() {
        QTest::addColumn<bool>("changed");
        QTest::newRow("default record, nothing changes") << false;
        QTest::newRow("every field set") << true;
    }
    void startAnnouncesEveryLiveProperty() {
        QFETCH(bool, changed);
        SharedState r;
        if (changed) {
            r = record(true, {"org.example.Mail"});
            r.appQuitProtectionEnabled = r.enableGuardOnLaunch = r.launchAtLogin = true;
        }
        ServiceFixture f(r);
        // SwitchedOff beside a stored launchAtLogin keeps the setting on and asks for approval, so
        // both properties change. Absent would make start turn the setting off again, and the
        // login spy would not end on true.
        f.loginItem.currentStatus = changed ? AutostartEntry::SwitchedOff : AutostartEntry::Absent;
        f.runVisible("org.example.Mail", 100);
        f.workspace.refusesToHide = true;  // so the count has something to show
        VelmoraService& s = *f.service;
        // A spy records only what is emitted after it is connected, so all eight are attached
        // before start.
        QSignalSpy guard(&s, &VelmoraService::guardEnabledChanged), ids(&s, &VelmoraService::guardedBundleIDsChanged),
            quit(&s, &VelmoraService::appQuitProtectionEnabledChanged),
            onLaunch(&s, &VelmoraService::enableGuardOnLaunchChanged), login(&s, &VelmoraService::launchAtLoginChanged),
            active(&s, &VelmoraService::isGuardActiveChanged), count(&s, &VelmoraService::visibleGuardedCountChanged),
            approval(&s, &VelmoraService::launchAtLoginRequiresApprovalChanged);

        s.start();

        // Gives the value carried by the latest signal, or an invalid QVariant if there was none.
        // Since announced() returns the same invalid QVariant for the unchanged row, one
        // comparison covers both "told this value" and "told nothing".
        const auto last = [](const QSignalSpy& spy) { return spy.isEmpty() ? QVariant() : spy.last().first(); };
        const auto announced = [changed](const QVariant& value) { return changed ? value : QVariant(); };
        QCOMPARE(last(guard), announced(true));
        // The list is compared as a QStringList. With no signal the invalid QVariant converts to
        // an empty list, which is what the default record holds.
        QCOMPARE(last(ids).toStringList(), r.guardedBundleIDs);
        QCOMPARE(last(quit), announced(true));
        QCOMPARE(last(onLaunch), announced(true));
        QCOMPARE(last(login), announced(true));
        QCOMPARE(last(active), announced(true));
        QCOMPARE(last(count), announced(1));
        QCOMPARE(last(approval), announced(true));
        // At most one signal for each property: start may not pass through a value in between and
        // correct it afterwards.
        for (const QSignalSpy* spy : {&guard, &ids, &quit, &onLaunch, &login, &active, &count, &approval})
            QVERIFY(spy->size() <= 1);
        QCOMPARE(s.visibleGuardedCount(), changed ? 1 : 0);
        // No write even though enableGuardOnLaunch is set in the second row, because the stored
        // Guard is already on.
        QCOMPARE(f.writes(), 0);
    }

    // With storeIt false the suite holds no record at all. start goes by the defaults and does not
    // save them, so merely launching leaves the suite as it was.
    void startWithAnUnreadableSuiteRunsFromDefaults() {
        ServiceFixture f({}, false);
        f.service->start();
        QVERIFY(!f.service->guardEnabled());
        QCOMPARE(f.writes(), 0);
    }

    // A record that could not be read is never lost silently: the user is told, with the place
    // its copy was kept, and the next change is saved beside that copy.
    void unreadableRecordIsToldWithItsCopy() {
        ServiceFixture f({}, false);
        // This is valid JSON, but launchAtLogin is a number where the record has a bool, and that
        // is enough for the whole record to be refused.
        f.suite->values.insert(AppGroupStore::stateKey, R"({"guardEnabled":true,"launchAtLogin":1})");
        QSignalSpy problem(f.service.get(), &VelmoraService::settingsProblemChanged);
        f.service->start();
        QCOMPARE(f.service->settingsProblem(),
                 QStringLiteral("Velmora couldn't read its saved settings. A copy was kept in "
                                "/fake/suite/velmora.sharedState.unreadable."));
        QCOMPARE(problem.size(), 1);
        f.service->setGuardEnabled(true);
        // Still one copy after the next save: the refused bytes are kept once, and the new record
        // takes their place under the usual key. stored() takes value() of the decoded result, so
        // the check below needs a readable record there.
        QCOMPARE(f.suite->kept.size(), 1);
        QVERIFY(f.stored().guardEnabled);
    }

    void settingsThatCannotBeSavedAreTold() {
        ServiceFixture f;
        f.service->start();
        QVERIFY(f.service->settingsProblem().isEmpty());
        // The message describes the latest save: a failed one sets it, and the next that goes
        // through clears it. The value still changes while saving fails, which is why switching
        // back to false further down is a real change and leads to another save.
        f.suite->failWrites = true;
        f.service->setGuardEnabled(true);
        QCOMPARE(f.service->settingsProblem(),
                 QStringLiteral("Velmora can't save its settings in /fake/suite: changes last until it quits."));
        f.suite->failWrites = false;
        f.service->setGuardEnabled(false);
        QVERIFY(f.service->settingsProblem().isEmpty());
    }

    // --- the Guard switch ---

    void settingTheCurrentGuardValueTouchesNothing_data() {
        QTest::addColumn<bool>("on");
        QTest::newRow("off") << false;
        QTest::newRow("on") << true;
    }
    void settingTheCurrentGuardValueTouchesNothing() {
        QFETCH(bool, on);
        ServiceFixture f(record(on));
        f.service->start();
        // An error and an open confirmation are set up first because really turning the Guard on
        // would clear both. If they survive, the setter returned before doing any of its work.
        f.loginItem.registerError = "Permission denied";
        f.service->setLaunchAtLogin(true);
        f.service->setShowDisableConfirmation(true);
        // Taken after the setup, so that start's own timer is part of the baseline. A poll stopped
        // and started again would still be running at the end; comparing the number of timers
        // scheduled shows the difference.
        const int writes = f.writes(), timers = f.scheduler.timersScheduled();
        QSignalSpy spy(f.service.get(), &VelmoraService::guardEnabledChanged);

        f.service->setGuardEnabled(on);

        QCOMPARE(spy.size(), 0);
        QVERIFY(f.service->showDisableConfirmation());
        QCOMPARE(f.service->lastError(), prefix + "Permission denied");
        QCOMPARE(f.scheduler.timersScheduled(), timers);
        QCOMPARE(f.service->isVisibilityTimerRunning(), on);
        QCOMPARE(f.writes(), writes);
    }

    void guardOnThenOff() {
        ServiceFixture f(record(false, {"org.example.Mail"}));
        const RunningApplication mail = f.runVisible("org.example.Mail", 100);
        f.service->start();
        f.service->setShowDisableConfirmation(true);

        f.service->setGuardEnabled(true);
        QVERIFY(f.workspace.isHidden(mail));
        QVERIFY(f.guard.isObserving());
        QVERIFY(f.service->isGuardActive());
        // Turning the Guard on also withdraws a pending question about turning it off.
        QVERIFY(!f.service->showDisableConfirmation());
        QCOMPARE(f.scheduler.liveTimers().size(), 1);
        QCOMPARE(f.scheduler.liveTimers().first()->intervalMs, 2000);
        QVERIFY(f.stored().guardEnabled);

        f.workspace.hidden[mail.instanceKey] = false;  // the user brings it back
        f.service->setGuardEnabled(false);

        QCOMPARE(f.scheduler.liveTimers().size(), 0);
        QVERIFY(!f.service->isVisibilityTimerRunning());
        // The window is visible again at this point, yet the count is 0: it speaks of guarded
        // windows showing while the Guard is on, and is cleared when it goes off.
        QCOMPARE(f.service->visibleGuardedCount(), 0);
        QVERIFY(!f.service->isGuardActive());
        QVERIFY(!f.guard.isObserving());
        QCOMPARE(f.workspace.observerCount(), 0);
        QVERIFY(!f.stored().guardEnabled);
        // One for switching on and one for switching off. The confirmation flag is not part of the
        // record and adds none.
        QCOMPARE(f.notifications(), 2);
    }

    void launchOfAGuardedAppIsHiddenOnlyWhileTheGuardIsOn() {
        ServiceFixture f(record(true, {"org.example.Mail"}));
        f.service->start();
        const RunningApplication late = f.workspace.addApp("org.example.Mail", 200);
        f.workspace.fire(FakeWorkspace::Event::Launch, late);
        QVERIFY(f.workspace.isHidden(late));

        f.service->setGuardEnabled(false);
        // A new pid makes a new instance. The one with pid 200 was hidden while the Guard was on
        // and could not show the difference.
        const RunningApplication later = f.workspace.addApp("org.example.Mail", 300);
        f.workspace.fire(FakeWorkspace::Event::Launch, later);
        QVERIFY(!f.workspace.isHidden(later));
    }

    void guardOnCountsGuardedAppsStillShowing() {
        ServiceFixture f(record(false, {"org.example.Chat", "org.example.Mail"}));
        f.runVisible("org.example.Mail", 100);
        f.runVisible("org.example.Chat", 200);
        // The request to hide is made but has no effect, so both windows stay visible and the
        // count is 2. With a window manager that obeys it would be 0.
        f.workspace.refusesToHide = true;  // a window manager that will not iconify
        f.service->start();
        f.service->setGuardEnabled(true);
        QCOMPARE(f.service->visibleGuardedCount(), 2);
    }

    // --- settings ---

    void enableGuardOnLaunchTurnsTheGuardOnButNeverOff() {
        ServiceFixture f;
        f.service->start();

        // The setting does not wait for the next launch: switching it on turns the Guard on at
        // once and saves both fields.
        f.service->setEnableGuardOnLaunch(true);
        QVERIFY(f.service->guardEnabled());
        QVERIFY(f.stored().enableGuardOnLaunch);
        QVERIFY(f.stored().guardEnabled);

        f.service->setEnableGuardOnLaunch(false);
        QVERIFY(f.service->guardEnabled());
        QVERIFY(!f.stored().enableGuardOnLaunch);
        QVERIFY(f.stored().guardEnabled);
    }

    void settingsWriteOnlyWhenTheyChange_data() {
        QTest::addColumn<int>("setting");
        QTest::newRow("app quit protection") << 0;
        QTest::newRow("guard on launch") << 1;
    }
    void settingsWriteOnlyWhenTheyChange() {
        QFETCH(int, setting);
        // The Guard starts on so that each setting changes just its own field. With the Guard off,
        // setting 1 would switch the Guard as well, and the count of one write would no longer
        // speak of the setting alone.
        ServiceFixture f(record(true));
        f.service->start();
        const auto set = [&](bool on) {
            setting == 0 ? f.service->setAppQuitProtectionEnabled(on) : f.service->setEnableGuardOnLaunch(on);
        };
        set(false);
        // false is what the record holds already, so nothing is saved.
        QCOMPARE(f.writes(), 0);
        set(true);
        QCOMPARE(f.writes(), 1);
        QCOMPARE(f.notifications(), 1);
        set(true);
        QCOMPARE(f.writes(), 1);
    }

    void fieldsOfOtherProcessesSurviveAWrite() {
        ServiceFixture f;
        f.service->start();
        // The record changes behind the service's back, after start has read it. Saving the copy
        // read at start would put accessibilitySetupComplete back to false, so a save has to take
        // the record as it is now and change only what the service means to change.
        SharedState theirs = f.stored();
        theirs.accessibilitySetupComplete = true;
        f.storeAsAnotherProcess(theirs);

        f.service->setAppQuitProtectionEnabled(true);

        QVERIFY(f.stored().accessibilitySetupComplete);
        QVERIFY(f.stored().appQuitProtectionEnabled);
    }

    // --- the guarded list ---

    void addedIdentifiersKeepPlainStringOrder() {
        ServiceFixture f;
        f.service->start();
        // Added out of order, to show that each identifier goes to its sorted place and not to the
        // end. Capitals come first, as A is 65, a is 97 and b is 98, and every addition is saved
        // on its own, which makes three writes.
        for (const char* id : {"b", "A", "a"})
            f.service->addGuardedBundleID(QString::fromLatin1(id));
        QCOMPARE(f.service->guardedBundleIDs(), (QStringList{"A", "a", "b"}));
        QCOMPARE(f.stored().guardedBundleIDs, (QStringList{"A", "a", "b"}));
        QCOMPARE(f.writes(), 3);
    }

    void addingAnIdentifierAlreadyListedWritesNothing_data() {
        QTest::addColumn<QString>("id");
        QTest::newRow("same string") << "org.example.Mail";
        // "é" written as e + combining acute is the same identifier.
        QTest::newRow("canonically equal") << QString::fromUtf8("org.exampl\u00e9");
    }
    void addingAnIdentifierAlreadyListedWritesNothing() {
        QFETCH(QString, id);
        // The list holds the decomposed spelling and the second row adds the composed one. A plain
        // QString comparison sees two different strings and would list the same application twice.
        ServiceFixture f(record(false, {QString::fromUtf8("org.example\u0301"), "org.example.Mail"}));
        f.service->start();
        QSignalSpy spy(f.service.get(), &VelmoraService::guardedBundleIDsChanged);
        f.service->addGuardedBundleID(id);
        QCOMPARE(spy.size(), 0);
        QCOMPARE(f.writes(), 0);
    }

    void removingKeepsTheOrderOfTheRest() {
        ServiceFixture f(record(false, {"A", "a", "b"}));
        f.service->start();
        f.service->removeGuardedBundleID("a");
        QCOMPARE(f.service->guardedBundleIDs(), (QStringList{"A", "b"}));
        QCOMPARE(f.stored().guardedBundleIDs, (QStringList{"A", "b"}));
    }

    void removingAnIdentifierNotListedWritesNothing() {
        ServiceFixture f(record(false, {"A", "b"}));
        f.service->start();
        QSignalSpy spy(f.service.get(), &VelmoraService::guardedBundleIDsChanged);
        // Identifiers are case-sensitive: "A" is listed, "a" is not, so there is nothing to
        // remove, announce or save.
        f.service->removeGuardedBundleID("a");
        QCOMPARE(spy.size(), 0);
        QCOMPARE(f.writes(), 0);
    }

    void addingWhileOnHidesTheNewAppAtOnce() {
        // Another identifier is guarded from the start, so the window guard is already observing
        // when Mail is added. That is what makes the observer count at the end telling: observing
        // afresh without letting go of the old observers would give 6, not 3.
        ServiceFixture f(record(true, {"org.example.Chat"}));
        const RunningApplication mail = f.runVisible("org.example.Mail", 100);
        f.service->start();
        QVERIFY(!f.workspace.isHidden(mail));

        f.service->addGuardedBundleID("org.example.Mail");

        QVERIFY(f.workspace.isHidden(mail));
        const RunningApplication later = f.workspace.addApp("org.example.Mail", 101);
        f.workspace.fire(FakeWorkspace::Event::Launch, later);
        QVERIFY(f.workspace.isHidden(later));  // the guard reads the new list
        QVERIFY(f.guard.isObserving());
        QCOMPARE(f.workspace.observerCount(), 3);  // launch, activation, shown: one each
    }

    // The window manager iconifies after the hide request returns: the count taken with the
    // request still sees the window, and must not wait for the next poll to stop saying so.
    void theCountFollowsTheWindowManagersAnswer() {
        ServiceFixture f(record(true, {"org.example.Mail"}));
        // Stands for a window manager that has received the request but has not acted on it. The
        // test plays the answer itself later, by setting hidden and firing ShownChanged.
        f.workspace.refusesToHide = true;  // not answered yet
        const RunningApplication mail = f.runVisible("org.example.Mail", 100);
        const RunningApplication notes = f.runVisible("org.example.Notes", 200);
        f.service->start();
        // Empties the queue, so that the pending tasks counted below come from the events fired
        // there and not from start.
        f.scheduler.runPostedTasks();
        QCOMPARE(f.service->visibleGuardedCount(), 1);

        f.workspace.hidden[mail.instanceKey] = true;  // answered
        f.workspace.fire(FakeWorkspace::Event::ShownChanged, notes);
        QCOMPARE(f.scheduler.pendingTasks(), 0);  // not guarded: no recount
        f.workspace.fire(FakeWorkspace::Event::ShownChanged, mail);
        f.workspace.fire(FakeWorkspace::Event::ShownChanged, mail);
        QCOMPARE(f.scheduler.pendingTasks(), 1);  // one recount for both
        f.scheduler.runPostedTasks();
        QCOMPARE(f.service->visibleGuardedCount(), 0);
        QCOMPARE(f.scheduler.liveTimers().size(), 1);  // the poll is unchanged

        // With the Guard off nothing is observed any more, so the event that queued a recount
        // above now queues none.
        f.service->setGuardEnabled(false);
        f.workspace.fire(FakeWorkspace::Event::ShownChanged, mail);
        QCOMPARE(f.scheduler.pendingTasks(), 0);
    }

    void addingWhileOffHidesNothing() {
        ServiceFixture f;
        const RunningApplication mail = f.runVisible("org.example.Mail", 100);
        f.service->start();
        f.service->addGuardedBundleID("org.example.Mail");
        QVERIFY(!f.workspace.isHidden(mail));
        QVERIFY(!f.guard.isObserving());
        QCOMPARE(f.service->visibleGuardedCount(), 0);
    }

    void desktopIdOrder_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("less");
        QTest::addColumn<bool>("equal");
        QTest::newRow("upper before lower") << "Z"
                                            << "a" << true << false;
        QTest::newRow("prefix first") << "org.a"
                                      << "org.a.b" << true << false;
        QTest::newRow("no case folding") << "a"
                                         << "A" << false << false;
        // By code point, U+FFFD comes before U+1F600 though its UTF-16 unit is larger.
        QTest::newRow("code points, not UTF-16 units")
            << QString::fromUtf8("\uFFFD") << QString::fromUtf8("\U0001F600") << true << false;
        QTest::newRow("canonical equivalence")
            << QString::fromUtf8("\u00e9") << QString::fromUtf8("e\u0301") << false << true;
    }
    void desktopIdOrder() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, less);
        QFETCH(bool, equal);
        // In UTF-16 U+1F600 begins with the unit D83D, which is below FFFD, so QString's own
        // operator< would put it first. Compared by code point, FFFD is less than 1F600, and the
        // row expects true.
        QCOMPARE(desktopIdLess(a, b), less);
        // Order and equality have to agree. If two spellings of one identifier are equal, neither
        // may sort before the other, or a sorted list could keep them apart and treat them as two
        // entries.
        QCOMPARE(sameDesktopId(a, b), equal);
        QCOMPARE(sameDesktopId(b, a), equal);
        if (equal)
            QVERIFY(!desktopIdLess(b, a));
    }

    // --- Open at login ---

    void failedLoginChangeKeepsTheSettingAndSaysWhy() {
        ServiceFixture f;
        f.service->start();
        // Makes the fake refuse the registration with this message.
        f.loginItem.registerError = "Permission denied";

        f.service->setLaunchAtLogin(true);

        QVERIFY(!f.service->launchAtLogin());
        QVERIFY(f.service->hasLastError());
        QCOMPARE(f.service->lastErrorText(), QStringLiteral("Could not update Open at login: Permission denied"));
        QVERIFY(!f.stored().launchAtLogin);
        // The setting follows the entry, not the wish: after a refusal the switch stays off and
        // the record is not saved at all.
        QCOMPARE(f.writes(), 0);
    }

    // The entry lives on the disk: the switch, the record and the error follow its answer, not
    // the request.
    void anOpenAtLoginChangeWaitsForTheEntry_data() {
        QTest::addColumn<bool>("refused");
        QTest::newRow("created") << false;
        QTest::newRow("refused") << true;
    }
    void anOpenAtLoginChangeWaitsForTheEntry() {
        QFETCH(bool, refused);
        ServiceFixture f;
        f.service->start();
        // The fake now keeps its answer until answer() is called, which opens up the time between
        // request and reply for the checks.
        f.loginItem.deferred = true;
        if (refused)
            f.loginItem.registerError = "Permission denied";

        f.service->setLaunchAtLogin(true);
        // The request has gone out once, but nothing is shown or saved as done, and no error is
        // reported before there is one.
        QCOMPARE(f.loginItem.registerCalls, 1);
        QVERIFY(!f.service->launchAtLogin());
        QVERIFY(!f.service->hasLastError());
        QVERIFY(!f.stored().launchAtLogin);

        f.loginItem.answer();
        QCOMPARE(f.service->launchAtLogin(), !refused);
        QCOMPARE(f.stored().launchAtLogin, !refused);
        QCOMPARE(f.service->hasLastError(), refused);
    }

    void errorIsClearedBy_data() {
        QTest::addColumn<int>("action");
        QTest::newRow("a later successful change") << 0;
        QTest::newRow("turning the Guard on") << 1;
    }
    void errorIsClearedBy() {
        QFETCH(int, action);
        ServiceFixture f;
        f.service->start();
        f.loginItem.registerError = "Permission denied";
        f.service->setLaunchAtLogin(true);
        // Lets the second attempt succeed in action 0. Action 1 makes no login request, so there
        // the error goes because of the Guard alone.
        f.loginItem.registerError.reset();

        if (action == 0)
            f.service->setLaunchAtLogin(true);
        else
            f.service->setGuardEnabled(true);

        QVERIFY(!f.service->hasLastError());
        QCOMPARE(f.service->lastErrorText(), QString());
        // Turning the Guard on clears the message but does not try the failed change again, so the
        // setting ends up on only in action 0.
        QCOMPARE(f.service->launchAtLogin(), action == 0);
        QCOMPARE(f.stored().launchAtLogin, action == 0);
    }

    void successfulLoginChangeReadsApproval_data() {
        QTest::addColumn<int>("statusAfter");
        QTest::addColumn<bool>("requiresApproval");
        QTest::newRow("enabled") << int(AutostartEntry::Enabled) << false;
        QTest::newRow("waits for approval") << int(AutostartEntry::SwitchedOff) << true;
    }
    void successfulLoginChangeReadsApproval() {
        QFETCH(int, statusAfter);
        QFETCH(bool, requiresApproval);
        ServiceFixture f;
        f.service->start();
        // SwitchedOff after registering still counts as success: the entry exists, so the setting
        // is on and saved, and the approval flag tells that it will not take effect yet.
        f.loginItem.statusAfterRegister = AutostartEntry::Status(statusAfter);
        f.service->setLaunchAtLogin(true);
        QVERIFY(f.service->launchAtLogin());
        QCOMPARE(f.service->launchAtLoginRequiresApproval(), requiresApproval);
        QCOMPARE(f.loginItem.registerCalls, 1);

        f.service->setLaunchAtLogin(false);
        QCOMPARE(f.loginItem.unregisterCalls, 1);
        QVERIFY(!f.stored().launchAtLogin);
        // Switching the setting off withdraws the request for approval too, also in the row that
        // was waiting for it.
        QCOMPARE(f.service->launchAtLoginRequiresApproval(), false);
    }

    // An entry that exists, Enabled or SwitchedOff, leaves the choice to the setting: wanted keeps
    // it, unwanted asks for it to be removed. Where there is none, or its program is not found,
    // the setting becomes false even if wanted, and there is nothing to unregister.
    void loginItemDecision_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("wanted");
        QTest::addColumn<bool>("effective");
        QTest::addColumn<bool>("unregister");
        QTest::newRow("enabled, wanted") << int(AutostartEntry::Enabled) << true << true << false;
        QTest::newRow("enabled, unwanted") << int(AutostartEntry::Enabled) << false << false << true;
        QTest::newRow("approval, wanted") << int(AutostartEntry::SwitchedOff) << true << true << false;
        QTest::newRow("approval, unwanted") << int(AutostartEntry::SwitchedOff) << false << false << true;
        QTest::newRow("not registered, wanted") << int(AutostartEntry::Absent) << true << false << false;
        QTest::newRow("not registered, unwanted") << int(AutostartEntry::Absent) << false << false << false;
        QTest::newRow("not found, wanted") << int(AutostartEntry::ProgramNotFound) << true << false << false;
        QTest::newRow("not found, unwanted") << int(AutostartEntry::ProgramNotFound) << false << false << false;
    }
    void loginItemDecision() {
        QFETCH(int, status);
        QFETCH(bool, wanted);
        QFETCH(bool, effective);
        QFETCH(bool, unregister);
        QCOMPARE(decideLoginItem(wanted, AutostartEntry::Status(status)), (LoginItemDecision{effective, unregister}));
    }

    void refreshReconcilesWithTheSystem_data() {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("after");
        QTest::addColumn<int>("unregisters");
        QTest::addColumn<bool>("requiresApproval");
        QTest::addColumn<int>("writes");
        // The stored setting is on but the entry is gone, so the setting is corrected to off and
        // saved: one write. The two rows where the setting is off already have nothing to correct
        // in the record and write nothing.
        QTest::newRow("removed by the user") << true << int(AutostartEntry::Absent) << false << 0 << false << 1;
        QTest::newRow("program gone") << true << int(AutostartEntry::ProgramNotFound) << false << 0 << false << 1;
        QTest::newRow("registered, unwanted") << false << int(AutostartEntry::Enabled) << false << 1 << false << 0;
        // The approval flag follows the entry's status and not the setting, so it can be true
        // while launchAtLogin is false.
        QTest::newRow("waiting, unwanted") << false << int(AutostartEntry::SwitchedOff) << false << 1 << true << 0;
        QTest::newRow("waiting, wanted") << true << int(AutostartEntry::SwitchedOff) << true << 0 << true << 0;
        QTest::newRow("in agreement") << true << int(AutostartEntry::Enabled) << true << 0 << false << 0;
    }
    void refreshReconcilesWithTheSystem() {
        QFETCH(bool, stored);
        QFETCH(int, status);
        QFETCH(bool, after);
        QFETCH(int, unregisters);
        QFETCH(bool, requiresApproval);
        QFETCH(int, writes);
        SharedState r;
        r.launchAtLogin = stored;
        ServiceFixture f(r);
        f.loginItem.currentStatus = AutostartEntry::Status(status);
        f.loginItem.unregisterError = "ignored";  // the silent clean-up's failure goes unreported

        f.service->start();  // refreshes

        QCOMPARE(f.service->launchAtLogin(), after);
        QCOMPARE(f.stored().launchAtLogin, after);
        QCOMPARE(f.loginItem.unregisterCalls, unregisters);
        // A refresh sides with the system: a missing entry turns the setting off instead of being
        // created again.
        QCOMPARE(f.loginItem.registerCalls, 0);
        QCOMPARE(f.service->launchAtLoginRequiresApproval(), requiresApproval);
        QVERIFY(!f.service->hasLastError());
        QCOMPARE(f.writes(), writes);
    }

    // --- Prep for Recording ---

    void prepForRecording_data() {
        QTest::addColumn<bool>("guardOn");
        QTest::addColumn<int>("writes");
        QTest::addColumn<int>("notifications");
        QTest::newRow("Guard on: hides again, announces without a write") << true << 0 << 1;
        // The save brings one announcement and the preparation itself another. With the Guard on
        // there is nothing to save, and only the second remains.
        QTest::newRow("Guard off: switches it on, one write, two announcements") << false << 1 << 2;
    }
    void prepForRecording() {
        QFETCH(bool, guardOn);
        QFETCH(int, writes);
        QFETCH(int, notifications);
        ServiceFixture f(record(guardOn, {"org.example.Mail"}));
        const RunningApplication mail = f.runVisible("org.example.Mail", 100);
        f.service->start();
        // start has hidden the window, so it is shown again here to give prepForRecording
        // something to do. The counters are read after this, which keeps start's own save and
        // announcement out of the differences.
        f.workspace.hidden[mail.instanceKey] = false;  // shown again since
        const SharedState before = f.stored();
        const int posted = f.notifications();
        const int written = f.writes();

        f.service->prepForRecording();

        QVERIFY(f.workspace.isHidden(mail));
        QVERIFY(f.service->guardEnabled());
        QCOMPARE(f.service->visibleGuardedCount(), 0);
        QCOMPARE(f.notifications() - posted, notifications);
        QCOMPARE(f.writes() - written, writes);
        QVERIFY(std::all_of(f.notifier->posted.cbegin(), f.notifier->posted.cend(),
                            [](const QString& n) { return n == AppGroupStore::changeNotificationName; }));
        // The whole record is compared, so a field other than guardEnabled changed along the way
        // would show as well.
        SharedState expected = before;
        expected.guardEnabled = true;
        QCOMPARE(f.stored(), expected);
    }

    // --- the poll ---

    void pollTicksEveryTwoSecondsAsSeparateTasks() {
        ServiceFixture f(record(true, {"org.example.Mail"}));
        const RunningApplication mail = f.runVisible("org.example.Mail", 100);
        f.service->start();
        QCOMPARE(f.scheduler.liveTimers().size(), 1);
        QCOMPARE(f.scheduler.liveTimers().first()->intervalMs, 2000);
        QCOMPARE(f.scheduler.pendingTasks(), 0);  // nothing runs before the first interval

        // Done without firing an event, so nothing but the poll can notice it.
        f.workspace.hidden[mail.instanceKey] = false;
        QSignalSpy active(f.service.get(), &VelmoraService::isGuardActiveChanged);
        QSignalSpy count(f.service.get(), &VelmoraService::visibleGuardedCountChanged);
        f.scheduler.fireTimers();
        QCOMPARE(f.scheduler.pendingTasks(), 1);  // the tick only queues its work
        QCOMPARE(count.size(), 0);

        f.scheduler.runPostedTasks();
        QCOMPARE(active.size(), 0);  // on before, on now
        QVERIFY(f.service->isGuardActive());
        QCOMPARE(count.size(), 1);
        // The tick counts and does not hide: the window that came back raises the count from 0 to
        // 1.
        QCOMPARE(f.service->visibleGuardedCount(), 1);
        QCOMPARE(f.writes(), 0);

        f.scheduler.fireTimers();
        f.scheduler.runPostedTasks();
        QCOMPARE(count.size(), 1);  // a tick that finds nothing new tells nothing
    }

    void turningOnTwiceNeverLeavesTwoTimers() {
        ServiceFixture f;
        f.service->start();
        f.service->setGuardEnabled(true);
        f.service->setGuardEnabled(false);
        f.service->setGuardEnabled(true);
        QCOMPARE(f.scheduler.liveTimers().size(), 1);
        f.scheduler.fireTimers();
        // Each live timer queues one task when fired. One left over from the first switching on
        // would make this 2.
        QCOMPARE(f.scheduler.pendingTasks(), 1);
    }

    void aTickQueuedBeforeTheServiceWentAwayDoesNothing() {
        ServiceFixture f(record(true, {"org.example.Mail"}));
        f.service->start();
        f.scheduler.fireTimers();
        // Destroying the service ends its timer but cannot take back a task already posted. The
        // scheduler belongs to the fixture and outlives the service, so that task must find out
        // for itself whether the service is still there.
        f.service.reset();
        QCOMPARE(f.scheduler.liveTimers().size(), 0);
        QCOMPARE(f.scheduler.runPostedTasks(), 1);  // runs, finds no service, touches nothing
    }

    // --- notifications ---

    // What each action announces, in order: only the properties whose value it changes.
    void assignmentsNotifyChanges_data() {
        QTest::addColumn<int>("action");
        QTest::addColumn<QStringList>("names");
        // No guarded application is running in this row, so the count stays 0 and is not
        // announced. Action 6 adds one that stays visible and gets the third name.
        QTest::newRow("Guard on") << 0 << QStringList{"guardEnabled", "isGuardActive"};
        QTest::newRow("add identifier") << 1 << QStringList{"guardedBundleIDs"};
        QTest::newRow("view sets the flag") << 2 << QStringList{"showDisableConfirmation"};
        QTest::newRow("Open at login") << 3 << QStringList{"launchAtLogin"};
        QTest::newRow("Open at login waiting for approval")
            << 4 << QStringList{"launchAtLogin", "launchAtLoginRequiresApproval"};
        QTest::newRow("prep with the Guard off") << 5 << QStringList{"guardEnabled", "isGuardActive"};
        QTest::newRow("Guard on, an application that stays visible")
            << 6 << QStringList{"guardEnabled", "isGuardActive", "visibleGuardedCount"};
    }
    void assignmentsNotifyChanges() {
        QFETCH(int, action);
        QFETCH(QStringList, names);
        ServiceFixture f(record(false, {"org.example.Mail"}));
        f.service->start();
        // Attached after start, so the announcements of starting up are not in the log.
        SignalLog log(*f.service);
        switch (action) {
        case 0:
            f.service->setGuardEnabled(true);
            break;
        case 1:
            f.service->addGuardedBundleID("org.example.Chat");
            break;
        case 2:
            f.service->setShowDisableConfirmation(true);
            break;
        case 3:
            f.service->setLaunchAtLogin(true);
            break;
        case 4:
            f.loginItem.statusAfterRegister = AutostartEntry::SwitchedOff;
            f.service->setLaunchAtLogin(true);
            break;
        case 5:
            f.service->prepForRecording();
            break;
        case 6:
            // The application appears while the Guard is off and refuses to be hidden. Switching
            // on then finds it still visible, and the count goes from 0 to 1.
            f.runVisible("org.example.Mail", 100);
            f.workspace.refusesToHide = true;
            f.service->setGuardEnabled(true);
            break;
        }
        // Equal lists mean the same names in the same order, with no signal too many and none
        // twice.
        QCOMPARE(log.names, names);
    }

    // A setter given the value the property has, and a refresh or a tick that finds nothing new,
    // emit no signal at all and write nothing.
    void theValueItHasEmitsNothing_data() {
        QTest::addColumn<bool>("guardOn");
        QTest::addColumn<int>("action");
        // Eleven actions with the Guard off and again with it on make 22 rows. The numbers are the
        // cases of the switch in the test, so a new action needs both a row here and a case there.
        for (const bool on : {false, true}) {
            const char* guard = on ? "Guard on: " : "Guard off: ";
            QTest::newRow(qPrintable(QString::fromLatin1(guard) + "the Guard")) << on << 0;
            QTest::newRow(qPrintable(QString::fromLatin1(guard) + "the sheet's flag")) << on << 1;
            QTest::newRow(qPrintable(QString::fromLatin1(guard) + "App Quit Protection")) << on << 2;
            QTest::newRow(qPrintable(QString::fromLatin1(guard) + "Guard at start")) << on << 3;
            QTest::newRow(qPrintable(QString::fromLatin1(guard) + "Open at login")) << on << 4;
            QTest::newRow(qPrintable(QString::fromLatin1(guard) + "banners")) << on << 5;
            QTest::newRow(qPrintable(QString::fromLatin1(guard) + "Guard on when sharing")) << on << 6;
            QTest::newRow(qPrintable(QString::fromLatin1(guard) + "an identifier in the list")) << on << 7;
            QTest::newRow(qPrintable(QString::fromLatin1(guard) + "login item refresh")) << on << 8;
            QTest::newRow(qPrintable(QString::fromLatin1(guard) + "hiding support refresh")) << on << 9;
            QTest::newRow(qPrintable(QString::fromLatin1(guard) + "a tick")) << on << 10;
        }
    }
    void theValueItHasEmitsNothing() {
        QFETCH(bool, guardOn);
        QFETCH(int, action);
        ServiceFixture f(record(guardOn, {"org.example.Mail"}));
        f.runVisible("org.example.Mail", 100);
        f.service->start();
        // Runs whatever start has queued before the spies exist; otherwise its signals could be
        // taken for those of the action.
        f.scheduler.runPostedTasks();
        const int writes = f.writes();
        const int posted = f.notifications();
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        const QMetaObject* meta = f.service->metaObject();
        // Takes the signals from the meta-object instead of a written list, so a signal added to
        // the service is watched without a change here. Starting at methodOffset leaves out those
        // inherited from QObject.
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i)
            if (meta->method(i).methodType() == QMetaMethod::Signal)
                spies.push_back(std::make_unique<QSignalSpy>(f.service.get(), meta->method(i)));
        // A loop that found no signals would leave nothing to check, and every row would pass. The
        // lower limit rules that out.
        QVERIFY(spies.size() >= 20);

        VelmoraService& s = *f.service;
        switch (action) {
        case 0:
            s.setGuardEnabled(s.guardEnabled());
            break;
        case 1:
            // From here on the values are literals that must equal what the service holds after
            // this start: false for this flag and the next three settings, true for banners and
            // sharing. If a default changes, its literal has to follow, or the case makes a real
            // change.
            s.setShowDisableConfirmation(false);
            break;
        case 2:
            s.setAppQuitProtectionEnabled(false);
            break;
        case 3:
            s.setEnableGuardOnLaunch(false);
            break;
        case 4:
            s.setLaunchAtLogin(false);
            break;
        case 5:
            s.setHideGuardedBanners(true);
            break;
        case 6:
            s.setGuardOnWhenSharing(true);
            break;
        case 7:
            s.addGuardedBundleID("org.example.Mail");
            break;
        case 8:
            s.refreshLaunchAtLoginStatus();
            break;
        case 9:
            s.refreshHidingSupport();
            break;
        case 10:
            // With the Guard off there is no live timer and nothing is queued. With it on, the
            // tick counts again and finds the same 0.
            f.scheduler.fireTimers();
            f.scheduler.runPostedTasks();
            break;
        }
        for (const auto& spy : spies)
            QVERIFY2(spy->isEmpty(), spy->signal().constData());
        QCOMPARE(f.writes(), writes);
        QCOMPARE(f.notifications(), posted);
    }

    void canHideWindowsComesFromTheDesktop() {
        ServiceFixture f;
        f.workspace.hidingAllowed = false;
        f.service->start();
        QVERIFY(!f.service->canHideWindows());
        f.workspace.hidingAllowed = true;
        QSignalSpy spy(f.service.get(), &VelmoraService::canHideWindowsChanged);
        // The service asks the desktop again when the Guard is switched on. That is how it learns
        // of the field set above.
        f.service->setGuardEnabled(true);
        QVERIFY(f.service->canHideWindows());
        QCOMPARE(spy.size(), 1);
    }

    // The desktop's reason and step are passed on while it cannot hide, and cleared once it can.
    void hidingSetupComesFromTheDesktop() {
        ServiceFixture f;
        f.workspace.hidingAllowed = false;
        f.workspace.reason = QStringLiteral("Window hiding on GNOME needs the Velmora Shell extension.");
        f.workspace.setup = HidingSetup::LogOutAndIn;
        f.service->start();
        QCOMPARE(f.service->cannotHideReason(), f.workspace.reason);
        QCOMPARE(f.service->hidingSetup(), HidingSetup::LogOutAndIn);
        // Not offered: nothing to install.
        f.service->installHidingSupport();
        QCOMPARE(f.workspace.installs, 0);

        // The fake's reason and setup stay as they were. Hiding being allowed must be enough to
        // empty the one and reset the other, each with one signal.
        f.workspace.hidingAllowed = true;
        QSignalSpy reason(f.service.get(), &VelmoraService::cannotHideReasonChanged);
        QSignalSpy setup(f.service.get(), &VelmoraService::hidingSetupChanged);
        f.service->setGuardEnabled(true);
        QVERIFY(f.service->cannotHideReason().isEmpty());
        QCOMPARE(f.service->hidingSetup(), HidingSetup::None);
        QCOMPARE(reason.size(), 1);
        QCOMPARE(setup.size(), 1);
    }

    // Switched on elsewhere while the Guard was on and nothing could be hidden: asked again,
    // the Guard takes hold.
    void refreshHidingSupportLetsTheGuardTakeHold() {
        SharedState stored;
        stored.guardEnabled = true;
        stored.guardedBundleIDs = {"org.example.Mail"};
        ServiceFixture f(stored);
        f.workspace.hidingAllowed = false;
        f.workspace.refusesToHide = true;
        const RunningApplication mail = f.runVisible("org.example.Mail", 10);
        f.service->start();
        // A refresh while the desktop still refuses changes nothing: the Guard stays on without
        // effect, and the window goes on being counted.
        f.service->refreshHidingSupport();
        QVERIFY(!f.service->canHideWindows());
        QCOMPARE(f.service->visibleGuardedCount(), 1);

        f.workspace.hidingAllowed = true;
        f.workspace.refusesToHide = false;
        // The Guard is not switched in between. The refresh itself has to notice that hiding is
        // possible now, hide the window and bring the count from 1 to 0.
        f.service->refreshHidingSupport();
        QVERIFY(f.service->canHideWindows());
        QVERIFY(f.workspace.hidden.value(mail.instanceKey));
        QCOMPARE(f.service->visibleGuardedCount(), 0);
    }

    void installHidingSupport_data() {
        QTest::addColumn<bool>("guardOn");
        QTest::addColumn<bool>("works");
        QTest::newRow("works, Guard on: hides now") << true << true;
        QTest::newRow("works, Guard off") << false << true;
        QTest::newRow("fails") << true << false;
    }
    void installHidingSupport() {
        QFETCH(bool, guardOn);
        QFETCH(bool, works);
        SharedState stored;
        stored.guardEnabled = guardOn;
        stored.guardedBundleIDs = {"org.example.Mail"};
        ServiceFixture f(stored);
        f.workspace.hidingAllowed = false;
        f.workspace.refusesToHide = true;  // nothing can be hidden before the install
        f.workspace.setup = HidingSetup::Install;
        f.workspace.installWorks = works;
        const RunningApplication mail = f.runVisible("org.example.Mail", 10);
        f.service->start();
        QVERIFY(!f.workspace.hidden.value(mail.instanceKey));

        // Set before the install, because the service hides as soon as the install succeeds. If
        // the workspace still refused then, the window would stay visible in the row that works.
        f.workspace.refusesToHide = !works;
        QSignalSpy failed(f.service.get(), &VelmoraService::hidingSetupFailedChanged);
        f.service->installHidingSupport();
        QCOMPARE(f.workspace.installs, 1);
        QCOMPARE(f.service->canHideWindows(), works);
        QCOMPARE(f.service->hidingSetupFailed(), !works);
        // After a failure the step stays at Install, so it can be offered again; after a success
        // there is no step left.
        QCOMPARE(f.service->hidingSetup(), works ? HidingSetup::None : HidingSetup::Install);
        QCOMPARE(failed.size(), works ? 0 : 1);
        QCOMPARE(f.workspace.hidden.value(mail.instanceKey), guardOn && works);
        // The window is visible in two of the rows but counted in one: with the Guard off a
        // visible window does not count, and with the Guard on it does if the install failed.
        QCOMPARE(f.service->visibleGuardedCount(), guardOn && !works ? 1 : 0);
    }
};

// The guiless main creates a QCoreApplication, so these tests need no display; windows exist only
// in the fake workspace.
QTEST_GUILESS_MAIN(TestVelmoraService)
#include "test_velmora_service.moc"
