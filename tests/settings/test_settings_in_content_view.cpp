#include "FakeDefaultsSuite.h"
#include "FakeScheduler.h"
#include "FakeWorkspace.h"
#include "autostart/AutostartFile.h"
#include "autostart/XdgAutostartEntry.h"
#include "catalog/FakeApplicationFolders.h"
#include "guard/VelmoraService.h"
#include "guard/WindowGuardService.h"
#include "state/AppGroupStore.h"
#include "views/ContentView.h"
#include "views/SettingsMenuButton.h"
#include "views/SettingsSwitch.h"
#include "views/SettingsView.h"
#include "views/SettingsWiring.h"
#include "views/SheetHost.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QtTest>
#include <memory>

namespace {

// The main window's content over a real service whose login item is the real autostart entry
// in the test's own XDG config folder.
struct Fixture {
    FakeApplicationFolders folders;
    AppGroupStore store{std::make_unique<FakeDefaultsSuite>(), std::make_unique<CountingNotifier>()};
    FakeWorkspace workspace;
    WindowGuardService guard{workspace};
    XdgAutostartEntry loginItem{QCoreApplication::applicationFilePath(), AutostartFile::defaultAutostartDir()};
    FakeScheduler scheduler;
    VelmoraService service{store, guard, loginItem, scheduler};
    QList<QUrl> opened;
    std::unique_ptr<ContentView> view;

    ContentView& show() {
        service.start();
        view = std::make_unique<ContentView>(service, folders);
        wireSettings(*view, service, [this](const QUrl& u) { opened.append(u); });
        view->resize(380, 520);
        view->show();
        // The window the user is working in (offscreen, nothing activates it on its own).
        QApplication::setActiveWindow(view.get());
        return *view;
    }

    // Presses the gear and returns the panel in the popover.
    SettingsView* openSettings() {
        auto* gear = qobject_cast<SettingsMenuButton*>(view->settingsButton());
        if (!gear)
            return nullptr;
        QTest::mouseClick(gear, Qt::LeftButton);
        return view->settingsPopover() ? view->settingsPopover()->findChild<SettingsView*>() : nullptr;
    }
};

bool exists(const QString& path) { return QFile::exists(path); }

}  // namespace

class TestSettingsInContentView : public QObject {
    Q_OBJECT

private slots:
    // "Open at login" writes the autostart entry and removes it again; the switch follows.
    void openAtLoginEndToEnd() {
        Fixture f;
        f.show();
        const QString entry = f.loginItem.entryPath();
        QVERIFY(entry.startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
        QVERIFY(!exists(entry));

        SettingsView* panel = f.openSettings();
        QVERIFY(panel);
        QTest::mouseClick(panel->launchAtLoginSwitch(), Qt::LeftButton);
        QTRY_VERIFY(f.service.launchAtLogin());
        QVERIFY(exists(entry));
        QVERIFY(panel->launchAtLoginSwitch()->isOn());
        QVERIFY(f.view->showSettings());

        QTest::mouseClick(panel->launchAtLoginSwitch(), Qt::LeftButton);
        QTRY_VERIFY(!f.service.launchAtLogin());
        QVERIFY(!exists(entry));
        QVERIFY(!panel->launchAtLoginSwitch()->isOn());
    }

    // Turning App Quit Protection on closes the popover, then asks; the switch waits for the
    // answer. Turning it off acts at once.
    void appQuitProtectionAsksFirst() {
        Fixture f;
        ContentView& v = f.show();
        SettingsView* panel = f.openSettings();
        QVERIFY(panel);
        QPointer<QWidget> popover = v.settingsPopover();
        QStringList order;
        QObject::connect(&v, &ContentView::showSettingsChanged, &v,
                         [&](bool s) { order << QStringLiteral("settings %1").arg(s); });
        QObject::connect(&v, &ContentView::showAppQuitProtectionConfirmationChanged, &v,
                         [&](bool s) { order << QStringLiteral("confirmation %1").arg(s); });
        QTest::mouseClick(panel->appQuitProtectionSwitch(), Qt::LeftButton);
        QCOMPARE(order, (QStringList{"settings 0", "confirmation 1"}));
        QVERIFY(!v.showSettings());
        QTRY_VERIFY(popover.isNull());
        QVERIFY(v.appQuitProtectionSheet());
        QVERIFY(!f.service.appQuitProtectionEnabled());

        v.setShowAppQuitProtectionConfirmation(false);
        f.service.setAppQuitProtectionEnabled(true);
        panel = f.openSettings();
        QVERIFY(panel);
        QVERIFY(panel->appQuitProtectionSwitch()->isOn());
        QTest::mouseClick(panel->appQuitProtectionSwitch(), Qt::LeftButton);
        QVERIFY(!f.service.appQuitProtectionEnabled());
        QVERIFY(v.showSettings());
        QVERIFY(!v.appQuitProtectionSheet());
        QVERIFY(!panel->appQuitProtectionSwitch()->isOn());
    }

    // The one-time tip closes the popover before its sheet opens.
    void oneTimeTipClosesThePopoverFirst() {
        Fixture f;
        ContentView& v = f.show();
        SettingsView* panel = f.openSettings();
        QVERIFY(panel);
        QStringList order;
        QObject::connect(&v, &ContentView::showSettingsChanged, &v,
                         [&](bool s) { order << QStringLiteral("settings %1").arg(s); });
        QObject::connect(&v, &ContentView::showOneTimeTipChanged, &v,
                         [&](bool s) { order << QStringLiteral("tip %1").arg(s); });
        // What the section's one-time tip row reports when the sheet is installed.
        panel->onShowOneTimeTip();
        QCOMPARE(order.mid(0, 2), (QStringList{"settings 0", "tip 1"}));
    }

    // The popover closes on Escape and is reachable from the keyboard.
    void popoverKeyboard() {
        Fixture f;
        ContentView& v = f.show();
        QVERIFY(f.openSettings());
        QPointer<QWidget> popover = v.settingsPopover();
        QVERIFY(popover->isVisible());
        QTest::keyClick(popover, Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused && popover->isAncestorOf(focused));
        QTest::keyClick(focused, Qt::Key_Escape);
        QVERIFY(!v.showSettings());
        QTRY_VERIFY(popover.isNull());
    }

    // The approval note comes and goes with the service's flag while the panel is open.
    void approvalNoteFollowsTheService() {
        Fixture f;
        f.show();
        // Tall enough for the whole panel: the popover grows with the note.
        f.view->resize(380, 1000);
        SettingsView* panel = f.openSettings();
        QVERIFY(panel);
        QVERIFY(!panel->approvalNote()->isVisible());
        const int closedHeight = qobject_cast<SheetHost*>(f.view->settingsPopover())->sheet()->height();
        // The user switched the entry off in the session's settings.
        QVERIFY(!AutostartFile(QCoreApplication::applicationFilePath(), AutostartFile::defaultAutostartDir()).create());
        QFile file(f.loginItem.entryPath());
        QVERIFY(file.open(QIODevice::Append));
        file.write("Hidden=true\n");
        file.close();
        f.service.refreshLaunchAtLoginStatus();
        QTRY_VERIFY(f.service.launchAtLoginRequiresApproval());
        QVERIFY(panel->approvalNote()->isVisible());
        QTRY_VERIFY(qobject_cast<SheetHost*>(f.view->settingsPopover())->sheet()->height() > closedHeight);
    }
};

QTEST_MAIN(TestSettingsInContentView)
#include "test_settings_in_content_view.moc"
