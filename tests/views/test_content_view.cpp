/*
 * Drives the whole content view through its buttons, sheets, drops and hooks, and checks both the
 * service behind it and what the window displays. A test sets up a ViewsFixture, calls show() to
 * get the view, acts on it and compares. Apps added before show() are in the scanned catalog,
 * while later ones need rescan() or a drop. Service state is mostly checked straight after an
 * action, but sheets leave, rows appear and dropped files are read a little later, so those checks
 * run the event loop or retry.
 */
#include "ViewsFixture.h"
#include "notifications/FakeBannerHold.h"
#include "views/AppQuitProtectionConfirmationSheet.h"
#include "views/AppSelectionView.h"
#include "views/CommandButton.h"
#include "views/DisableGuardConfirmationSheet.h"
#include "views/ErrorBanner.h"
#include "views/FooterBar.h"
#include "views/GuardStatusHeader.h"
#include "views/GuardToggle.h"
#include "views/GuardedAppRow.h"
#include "views/GuardedAppsListView.h"
#include "views/HidingSetupBanner.h"

#include <QAccessible>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QtTest>

namespace {

// Builds the saved state a test starts from; the fields not set here keep their defaults.
SharedState guarding(const QStringList& ids, bool on) {
    SharedState s;
    s.guardedBundleIDs = ids;
    s.guardEnabled = on;
    return s;
}

// Reduces apps to their IDs in list order, so one comparison covers both membership and order.
QStringList ids(const QList<AppModel>& apps) {
    QStringList out;
    for (const AppModel& a : apps)
        out << a.id;
    return out;
}

}  // namespace

// Every test builds its own fixture, so no service state or setting carries over from one to the
// next.
class TestContentView : public QObject {
    Q_OBJECT
private slots:
    void switchingOnActsAtOnce() {
        ViewsFixture f(guarding({"org.x.Term"}, false));
        f.addApp("org.x.Term", "Terminal");
        // A running visible app gives the Guard something to hide. With 1 guarded and 0 left
        // visible, the header reads "1 app hidden".
        f.fx.runVisible("org.x.Term", 42);
        ContentView& v = f.show();
        QTest::mouseClick(v.footer()->guardToggle(), Qt::LeftButton);
        QVERIFY(f.service().guardEnabled());
        // Only switching off asks first, so no sheet may appear here.
        QVERIFY(!v.disableGuardSheet());
        QCOMPARE(v.header()->titleText(), QStringLiteral("Guard On"));
        QCOMPARE(v.header()->countText(), QStringLiteral("1 app hidden"));
        QVERIFY(v.footer()->guardToggle()->isOn());
    }

    void switchingOffWaitsForTurnOff() {
        ViewsFixture f(guarding({"org.x.Term"}, true));
        ContentView& v = f.show();
        // The click does not switch anything. It raises the confirmation flag in the service, and
        // the view answers that flag with the sheet.
        QTest::mouseClick(v.footer()->guardToggle(), Qt::LeftButton);
        QVERIFY(f.service().showDisableConfirmation());
        QVERIFY(v.disableGuardSheet());
        QVERIFY(f.service().guardEnabled());
        QVERIFY(v.footer()->guardToggle()->isOn());  // the switch keeps showing on
        // disableGuardSheet() gives the host; its sheet() has to be cast to reach the buttons of
        // this particular sheet.
        auto* sheet = qobject_cast<DisableGuardConfirmationSheet*>(v.disableGuardSheet()->sheet());
        QTest::mouseClick(sheet->turnOffButton(), Qt::LeftButton);
        QVERIFY(!f.service().guardEnabled());
        QVERIFY(!f.service().showDisableConfirmation());
        // The service changes within the click, but the host goes away later, hence the retry.
        QTRY_VERIFY(!v.disableGuardSheet());
        QVERIFY(!v.footer()->guardToggle()->isOn());
    }

    void returnRightAfterTheSheetOpensKeepsTheGuardOn() {
        ViewsFixture f(guarding({"org.x.Term"}, true));
        ContentView& v = f.show();
        // Key focus needs an active window. Without one, focusWidget() may be null and the key
        // would have no target.
        v.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&v));
        QTest::mouseClick(v.footer()->guardToggle(), Qt::LeftButton);
        // The key follows the click with no wait, as with a user who presses Return too early. The
        // sheet must therefore own the focus as soon as it opens.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(f.service().guardEnabled());
        QVERIFY(!f.service().showDisableConfirmation());
        QTRY_VERIFY(!v.disableGuardSheet());
    }

    void statusMenuRequestShowsTheSheetToo() {
        ViewsFixture f(guarding({}, true));
        ContentView& v = f.show();
        // The service flag alone opens the sheet, with no click in the window. The guarded list is
        // empty here, so the question does not depend on there being apps to guard.
        f.service().setShowDisableConfirmation(true);
        QVERIFY(v.disableGuardSheet());
        // Sent to the sheet itself rather than to the focused widget, so this test does not need
        // an active window.
        QTest::keyClick(v.disableGuardSheet()->sheet(), Qt::Key_Escape);
        QVERIFY(f.service().guardEnabled());
        QVERIFY(!f.service().showDisableConfirmation());
    }

    void appQuitProtectionOnNeedsEnableOffIsImmediate() {
        ViewsFixture f;
        ContentView& v = f.show();
        v.setShowSettings(true);
        // Asking for protection closes the settings and opens the confirmation in their place. The
        // service stays off until "Enable" is clicked.
        v.appQuitProtectionChangeRequested(true);
        QVERIFY(!v.showSettings());
        QVERIFY(v.showAppQuitProtectionConfirmation());
        QVERIFY(!f.service().appQuitProtectionEnabled());
        auto* sheet = qobject_cast<AppQuitProtectionConfirmationSheet*>(v.appQuitProtectionSheet()->sheet());
        QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
        QVERIFY(!f.service().appQuitProtectionEnabled());
        QVERIFY(!v.showAppQuitProtectionConfirmation());

        v.appQuitProtectionChangeRequested(true);
        // The sheet is fetched again because the pointer from the first round belongs to the one
        // that was cancelled.
        sheet = qobject_cast<AppQuitProtectionConfirmationSheet*>(v.appQuitProtectionSheet()->sheet());
        QTest::mouseClick(sheet->enableButton(), Qt::LeftButton);
        QVERIFY(f.service().appQuitProtectionEnabled());
        QVERIFY(!v.showAppQuitProtectionConfirmation());

        // The reverse direction takes effect within the call and raises no confirmation.
        v.appQuitProtectionChangeRequested(false);
        QVERIFY(!f.service().appQuitProtectionEnabled());
        QVERIFY(!v.showAppQuitProtectionConfirmation());
    }

    void errorBannerOnlyWithAnError() {
        ViewsFixture f;
        ContentView& v = f.show();
        QVERIFY(v.errorBanner()->isHidden());
        const int listTop = v.guardedAppsList()->y();
        // QRect::bottom() is the last row inside the rectangle, so the next widget starts one
        // further down. A header at y 0 and 100 high has bottom 99, and the list would start at
        // 100.
        QCOMPARE(listTop, v.header()->geometry().bottom() + 1);  // no gap
        // 80 times five characters makes 400, too much for two lines in this window, so the shown
        // text has to be shortened.
        f.fx.loginItem.registerError = QString("word ").repeated(80);
        f.service().setLaunchAtLogin(true);
        QVERIFY(!v.errorBanner()->isHidden());
        QCOMPARE(v.errorBanner()->shownText().count('\n'), 1);  // two lines at most
        // The list moves down only when the layout runs again, so its position is retried rather
        // than read at once.
        QTRY_VERIFY(v.guardedAppsList()->y() > listTop);
        // With the error cleared, the next call succeeds, and that success is what empties the
        // banner.
        f.fx.loginItem.registerError.reset();
        f.service().setLaunchAtLogin(true);
        QVERIFY(v.errorBanner()->isHidden());
    }

    // Settings that could not be read, or cannot be saved, show in the same banner, for as long
    // as no error of the last action takes its place.
    void errorBannerTellsOfTheSavedSettings() {
        ViewsFixture f;
        // The value does not parse as JSON. It is put in the store before show(), so the problem
        // is already known when the window first appears.
        f.fx.suite->values.insert(AppGroupStore::stateKey, "not json");
        ContentView& v = f.show();
        QVERIFY(!v.errorBanner()->isHidden());
        QVERIFY(v.errorBanner()->text().startsWith("Velmora couldn't read its saved settings. A copy was kept in "));
        f.fx.loginItem.registerError = QString("refused");
        f.service().setLaunchAtLogin(true);
        // The error of the last action takes precedence over the older message about the settings.
        QVERIFY(v.errorBanner()->text().endsWith("refused"));
        f.fx.loginItem.registerError.reset();
        f.service().setLaunchAtLogin(true);
        // A successful action removes only its own error. The settings problem still stands, so
        // its message returns instead of the banner closing.
        QVERIFY(v.errorBanner()->text().startsWith("Velmora couldn't read"));
        QVERIFY(!v.errorBanner()->isHidden());
    }

    // Banners the Guard should hold and does not are said in the same banner, after the others.
    void errorBannerTellsOfBannersNotHeld() {
        // Locals are destroyed in reverse order, so this has to be declared before the fixture.
        FakeBannerHold hold;  // outlives the service
        ViewsFixture f;
        f.service().setBannerHold(&hold);
        ContentView& v = f.show();
        QVERIFY(v.errorBanner()->isHidden());
        // The hold reports the change itself; no call on the service is needed for the banner to
        // follow.
        hold.changeProblem(BannerHold::Problem::NotRecorded);
        QVERIFY(!v.errorBanner()->isHidden());
        QCOMPARE(v.errorBanner()->text(),
                 QStringLiteral("Banners are not held now: Velmora could not record what it changes"));
        f.fx.loginItem.registerError = QString("refused");
        f.service().setLaunchAtLogin(true);
        // While both problems exist, the failed action is the one shown.
        QVERIFY(v.errorBanner()->text().endsWith("refused"));
        f.fx.loginItem.registerError.reset();
        f.service().setLaunchAtLogin(true);
        // One problem can turn into another without passing through None, and the text has to
        // change with it.
        hold.changeProblem(BannerHold::Problem::Lifted);
        QCOMPARE(v.errorBanner()->text(),
                 QStringLiteral("Banners are not held now: the hold was lifted outside Velmora"));
        hold.changeProblem(BannerHold::Problem::None);
        QVERIFY(v.errorBanner()->isHidden());
    }

    void rowsFollowTheServiceAndRemoveUnguards() {
        ViewsFixture f(guarding({"org.x.Term", "org.gone.App"}, false));
        f.addApp("org.x.Term", "Terminal");
        ContentView& v = f.show();
        // Rows keep the order of the service's guarded list. An ID with no application entry still
        // gets a row, with the ID standing in for the name, so it can be removed.
        QCOMPARE(ids(v.guardedAppsList()->apps()), (QStringList{"org.x.Term", "org.gone.App"}));
        QCOMPARE(v.guardedAppsList()->apps().at(1).name, QStringLiteral("org.gone.App"));  // placeholder
        // Row widgets are built from the event loop, so row() is used only after events have run.
        QCoreApplication::processEvents();
        QTest::mouseClick(v.guardedAppsList()->row("org.x.Term")->removeButton(), Qt::LeftButton);
        // The removal goes through the service, and the list then shows what the service holds.
        QCOMPARE(f.service().guardedBundleIDs(), QStringList{"org.gone.App"});
        QCOMPARE(ids(v.guardedAppsList()->apps()), QStringList{"org.gone.App"});
    }

    // The window lists what the background scan read; neither showing it nor a change of the
    // guarded list reads the folders.
    void catalogFollowsTheScanOnly() {
        ViewsFixture f;
        ContentView& v = f.show();
        QVERIFY(v.scannedApps().isEmpty());
        f.addApp("org.x.Term", "Terminal");
        // Taken after the first show and after the new entry exists, so only the steps below can
        // raise the count.
        const int before = f.folders.listings;
        f.service().addGuardedBundleID("org.x.Term");
        v.hide();
        v.show();
        // Guarding an app, hiding the window and showing it again have all happened by now, and
        // none may have listed a folder.
        QCOMPARE(f.folders.listings, before);
        QVERIFY(v.scannedApps().isEmpty());
        QCOMPARE(v.guardedAppsList()->apps().at(0).name, QStringLiteral("org.x.Term"));  // placeholder
        // The scan fills the catalog and also renames the row that is already there, from its ID
        // to "Terminal".
        f.rescan();
        QCOMPARE(ids(v.scannedApps()), QStringList{"org.x.Term"});
        QCOMPARE(v.guardedAppsList()->apps().at(0).name, QStringLiteral("Terminal"));
    }

    void dropStep() {
        ViewsFixture f;
        f.addApp("org.x.Term", "Terminal");
        f.addApp("org.x.Calc", "Calculator");
        ContentView& v = f.show();
        // The catalog is sorted: Calculator comes first although Terminal was added before it.
        QCOMPARE(ids(v.scannedApps()), (QStringList{"org.x.Calc", "org.x.Term"}));
        // Guarded and already in the catalog: the catalog stays as it is. The file is read on a
        // worker thread, so the service hears of it a moment later.
        v.addFromDrop(QUrl::fromLocalFile("/sys1/applications/org.x.Term.desktop"));
        // Only this check needs to retry. Once the service knows the app, the catalog can be
        // compared directly.
        QTRY_COMPARE(f.service().guardedBundleIDs(), QStringList{"org.x.Term"});
        QCOMPARE(ids(v.scannedApps()), (QStringList{"org.x.Calc", "org.x.Term"}));
        // Installed after the scan: guarded, and added to the catalog in sorted place, its row
        // named from the dropped file.
        f.addApp("org.x.Mail", "Mail");
        v.addFromDrop(QUrl::fromLocalFile("/sys1/applications/org.x.Mail.desktop"));
        // Mail was dropped second but stands first, so the guarded list is sorted too and not kept
        // in drop order.
        QTRY_COMPARE(f.service().guardedBundleIDs(), (QStringList{"org.x.Mail", "org.x.Term"}));
        QCOMPARE(ids(v.scannedApps()), (QStringList{"org.x.Calc", "org.x.Mail", "org.x.Term"}));
        QCOMPARE(v.guardedAppsList()->apps().at(0).name, QStringLiteral("Mail"));
        // Not an application entry: nothing, once it has been read.
        v.addFromDrop(QUrl::fromLocalFile("/sys1/applications/missing.desktop"));
        // An ignored drop leaves no change to wait for, so a valid one is sent after it as a
        // marker. Term, Mail and Late make the expected 3.
        f.addApp("org.x.Late", "Late");
        v.addFromDrop(QUrl::fromLocalFile("/sys1/applications/org.x.Late.desktop"));
        QTRY_COMPARE(f.service().guardedBundleIDs().size(), 3);
    }

    void droppedEntriesReachTheService() {
        ViewsFixture f;
        f.addApp("org.x.Term", "Terminal");
        f.addApp("org.x.Mail", "Mail");
        ContentView& v = f.show();
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile("/sys1/applications/org.x.Term.desktop"),
                      QUrl::fromLocalFile("/sys1/applications/notes.txt"),
                      QUrl::fromLocalFile("/sys1/applications/org.x.Mail.desktop")});
        // The drop as a whole is accepted because it carries local files. The text file among them
        // is left out afterwards, while the two entries go on to the service.
        QVERIFY(v.guardedAppsList()->dropMimeData(&mime));
        QTRY_COMPARE(f.service().guardedBundleIDs(), (QStringList{"org.x.Mail", "org.x.Term"}));
    }

    void pickerFromTheFooter() {
        ViewsFixture f;
        f.addApp("org.x.Term", "Terminal");
        ContentView& v = f.show();
        QTest::mouseClick(v.footer()->addButton(), Qt::LeftButton);
        QVERIFY(v.showAppPicker());
        // The cast doubles as a check that the host really holds the picker.
        auto* picker = qobject_cast<AppSelectionView*>(v.appPickerSheet()->sheet());
        QVERIFY(picker);
        // Choosing an app guards it and lowers the picker flag within the same call; only the host
        // lingers, which is why its absence is retried.
        picker->choose("org.x.Term");
        QCOMPARE(f.service().guardedBundleIDs(), QStringList{"org.x.Term"});
        QVERIFY(!v.showAppPicker());
        QTRY_VERIFY(!v.appPickerSheet());
        QCOMPARE(ids(v.guardedAppsList()->apps()), QStringList{"org.x.Term"});
    }

    void prepForRecordingTurnsTheGuardOn() {
        ViewsFixture f(guarding({"org.x.Term"}, false));
        ContentView& v = f.show();
        // The Guard starts off here, and preparing switches it on with no question asked.
        QTest::mouseClick(v.footer()->prepButton(), Qt::LeftButton);
        QVERIFY(f.service().guardEnabled());
    }

    void cannotHideHeader() {
        ViewsFixture f(guarding({"org.x.Term"}, true));
        // Set before show(), so the header starts out with the answer. The Guard is enabled in the
        // state, yet the title must not claim that it works.
        f.fx.workspace.hidingAllowed = false;
        ContentView& v = f.show();
        QCOMPARE(v.header()->titleText(), QStringLiteral("Can't hide windows on this desktop"));
        // Screen readers must hear the same as the title, not a leftover "Guard On".
        QCOMPARE(QAccessible::queryAccessibleInterface(v.header())->text(QAccessible::Name),
                 QStringLiteral("Can't hide windows on this desktop"));
    }

    // The desktop's own reason under the title; where it gives none, the general one.
    void cannotHideHeaderGivesTheDesktopsReason_data() {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("shown");
        QTest::newRow("desktop's") << QStringLiteral("This desktop doesn't let Velmora hide windows")
                                   << QStringLiteral("This desktop doesn't let Velmora hide windows");
        // A null reason makes the view fall back to the general text, so the line under the title
        // is not left blank.
        QTest::newRow("none") << QString() << GuardStatusTexts::cannotHideReason();
    }
    void cannotHideHeaderGivesTheDesktopsReason() {
        QFETCH(QString, reason);
        QFETCH(QString, shown);
        ViewsFixture f(guarding({"org.x.Term"}, true));
        f.fx.workspace.hidingAllowed = false;
        f.fx.workspace.reason = reason;
        ContentView& v = f.show();
        QCOMPARE(v.header()->countText(), shown);
        // The setup field is left at its default here, so the reason belongs in the header and
        // there is no install step to offer.
        QVERIFY(v.hidingSetupBanner()->isHidden());
    }

    // GNOME without our Shell extension: the reason with an "Install" button; installed but not
    // yet loaded by the shell: log out and back in once; a failed install says so.
    void hidingSetupBanner_data() {
        // The "before" columns describe the banner as first shown, the others its state after a
        // click on "Install". A row without a button ends before the click, so its last two values
        // are not compared.
        QTest::addColumn<int>("setup");
        QTest::addColumn<bool>("installWorks");
        QTest::addColumn<bool>("buttonBefore");
        QTest::addColumn<QString>("stepBefore");
        QTest::addColumn<bool>("shownAfterClick");
        QTest::addColumn<QString>("stepAfter");
        QTest::newRow("install works") << int(HidingSetup::Install) << true << true << QString() << false << QString();
        QTest::newRow("install fails") << int(HidingSetup::Install) << false << true << QString() << true
                                       << QStringLiteral("The extension could not be installed.");
        QTest::newRow("log out first") << int(HidingSetup::LogOutAndIn) << true << false
                                       << QStringLiteral("Log out and back in once") << true
                                       << QStringLiteral("Log out and back in once");
        // The shell would refuse the extension as out of date: said before the click, which
        // still installs it (a user may have switched the shell's version check off).
        QTest::newRow("untested shell") << int(HidingSetup::UntestedShell) << true << true
                                        << QStringLiteral(
                                               "The extension is not made for this version of GNOME Shell yet.")
                                        << false << QString();
    }
    void hidingSetupBanner() {
        QFETCH(int, setup);
        QFETCH(bool, installWorks);
        QFETCH(bool, buttonBefore);
        QFETCH(QString, stepBefore);
        QFETCH(bool, shownAfterClick);
        QFETCH(QString, stepAfter);
        const QString reason = QStringLiteral("Window hiding on GNOME needs the Velmora Shell extension.");
        ViewsFixture f(guarding({"org.x.Term"}, true));
        f.fx.workspace.hidingAllowed = false;
        f.fx.workspace.reason = reason;
        // The table carries the enum as an int, and it is turned back here.
        f.fx.workspace.setup = HidingSetup(setup);
        f.fx.workspace.installWorks = installWorks;
        f.fx.workspace.refusesToHide = true;  // nothing can be hidden before the install
        // A visible guarded app, whose instance key later tells whether the Guard took hold after
        // the install.
        const RunningApplication term = f.fx.runVisible("org.x.Term", 40);
        ContentView& v = f.show();
        HidingSetupBanner* banner = v.hidingSetupBanner();
        QVERIFY(banner->isVisible());
        QCOMPARE(banner->messageText(), reason);
        QCOMPARE(banner->stepText(), stepBefore);
        // The button is offered for Install and UntestedShell but not for LogOutAndIn, where
        // another install would not help.
        QCOMPARE(banner->installButton()->isVisible(), buttonBefore);
        // Said once: the header names the state, the banner the reason.
        QCOMPARE(v.header()->titleText(), QStringLiteral("Can't hide windows on this desktop"));
        // The count line is empty because the banner already gives the reason. Without a banner
        // the header shows it, as the test above checks.
        QVERIFY(v.header()->countText().isEmpty());
        QAccessibleInterface* a11y = QAccessible::queryAccessibleInterface(banner);
        // Only the start is compared, since a step text may follow the reason.
        QVERIFY(a11y->text(QAccessible::Description).startsWith(reason));
        QCOMPARE(QAccessible::queryAccessibleInterface(banner->installButton())->text(QAccessible::Name),
                 QStringLiteral("Install"));
        if (!buttonBefore)
            return;

        // Must be set before the click, because the Guard tries to hide windows as soon as the
        // install succeeds. When installWorks is true the refusal is lifted; when it is false the
        // refusal stays.
        f.fx.workspace.refusesToHide = !installWorks;
        QTest::mouseClick(banner->installButton(), Qt::LeftButton);
        QCOMPARE(f.fx.workspace.installs, 1);
        QCOMPARE(banner->isVisible(), shownAfterClick);
        QCOMPARE(banner->stepText(), stepAfter);
        // Once windows can be hidden, the Guard that was on takes hold at once.
        QCOMPARE(f.fx.workspace.hidden.value(term.instanceKey), installWorks);
        QCOMPARE(v.header()->titleText(),
                 installWorks ? QStringLiteral("Guard On") : QStringLiteral("Can't hide windows on this desktop"));
    }

    void hooksForTheSettings() {
        ViewsFixture f;
        ContentView& v = f.show();
        auto* gear = new QWidget;
        gear->setFixedSize(24, 24);
        v.setSettingsButton(gear);
        // The window is 380 wide, so the left edge is 380 - 18 - 24 = 338: the gear ends 18 short
        // of the right side and starts 12 from the top.
        QCOMPARE(gear->geometry(), QRect(380 - 18 - 24, 12, 24, 24));
        int made = 0;
        // The view calls the factory when a tip is requested and passes in the function that
        // closes it. The counter shows that one request builds one sheet.
        v.setOneTimeTipSheetFactory([&](std::function<void()> dismiss) -> QWidget* {
            ++made;
            auto* sheet = new QPushButton("close");
            // dismiss is captured by value because the parameter is gone once the factory returns.
            // Naming the sheet as context ends the connection along with it.
            QObject::connect(sheet, &QPushButton::clicked, sheet, [dismiss] { dismiss(); });
            return sheet;
        });
        v.setShowSettings(true);
        v.oneTimeTipRequested();
        // A tip request closes the settings first, just as the quit protection request does.
        QVERIFY(!v.showSettings());
        QVERIFY(v.oneTimeTipSheet());
        QCOMPARE(made, 1);
        qobject_cast<QPushButton*>(v.oneTimeTipSheet()->sheet())->click();
        QVERIFY(!v.showOneTimeTip());
        QTRY_VERIFY(!v.oneTimeTipSheet());
    }

    void tabMovesThroughTheWindow() {
        ViewsFixture f(guarding({"org.x.Term"}, false));
        f.addApp("org.x.Term", "Terminal");
        ContentView& v = f.show();
        v.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&v));
        // Lets the row be built, so that its remove button exists and can take part in the Tab
        // order.
        QCoreApplication::processEvents();
        QList<QWidget*> seen;
        // Tabbing starts from the Add button, so that is the first widget recorded. Three further
        // stops leave just enough room for the switch, the prep button and the row's remove
        // button.
        v.footer()->addButton()->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 4; ++i) {
            seen << QApplication::focusWidget();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        // Membership is checked rather than position, so the widgets may be reordered as long as
        // Tab reaches them within these steps.
        QVERIFY(seen.contains(v.footer()->guardToggle()));
        QVERIFY(seen.contains(v.footer()->prepButton()));
        QVERIFY(seen.contains(v.guardedAppsList()->row("org.x.Term")->removeButton()));
    }
};

QTEST_MAIN(TestContentView)
#include "test_content_view.moc"
