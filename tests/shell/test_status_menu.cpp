/*
 * Drives the status menu by triggering its QAction objects directly, without showing the menu.
 * Each test builds a fixture with the Guard on or off, triggers an item by position, then checks
 * the service, the stored record or what the fake platform logged. Item positions are therefore
 * part of what is tested: inserting or moving an item shifts the indexes used throughout.
 */
#include "FakeShellPlatform.h"
#include "ServiceFixture.h"
#include "shell/VelmoraStatusMenu.h"
#include "shell/WindowLifecycleManager.h"

#include <QMenu>
#include <QTest>

namespace {

QStringList itemTexts(const QMenu* menu) {
    QStringList texts;
    for (const QAction* a : menu->actions())
        texts << (a->isSeparator() ? QStringLiteral("—") : a->text());
    return texts;
}

QAction* item(const QMenu* menu, int index) { return menu->actions().at(index); }

// Member order matters: windows takes platform, and menu takes the service and windows, so each
// must be declared after what it uses. Destruction then runs in reverse, with menu gone before
// them.
struct MenuFixture {
    ServiceFixture fx;
    FakeShellPlatform platform;
    WindowLifecycleManager windows{platform};
    int quitRequests = 0;
    VelmoraStatusMenu menu{*fx.service, windows, [this] { ++quitRequests; }};
    QWidget main;

    explicit MenuFixture(bool guard) : fx(record(guard)) {
        fx.service->start();
        windows.mainWindow = &main;
    }
    // Static because it runs in the constructor's initializer list, before any member exists.
    static SharedState record(bool guard) {
        SharedState r;
        r.guardEnabled = guard;
        return r;
    }
};

}  // namespace

class TestStatusMenu : public QObject {
    Q_OBJECT

private slots:
    void itemsFollowTheGuard_data() {
        QTest::addColumn<bool>("guard");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("Guard off") << false
                                   << QStringList{"Guard Off", "Show Velmora", "Turn Guard On", "—", "Quit Velmora"};
        QTest::newRow("Guard on") << true
                                  << QStringList{"Guard On", "Show Velmora", "Turn Guard Off", "—", "Quit Velmora"};
    }
    void itemsFollowTheGuard() {
        QFETCH(bool, guard);
        QFETCH(QStringList, texts);
        MenuFixture m(guard);
        // The retry evaluates the whole expression again each time, so a rebuilt menu is read
        // afresh instead of through old action pointers.
        QTRY_COMPARE(itemTexts(m.menu.menu()), texts);  // the service's start may rebuild it
        QVERIFY(!item(m.menu.menu(), 0)->isEnabled());  // a status line, not a command
        for (const QAction* a : m.menu.menu()->actions())
            QVERIFY(a->shortcut().isEmpty());
    }

    void turningTheGuardOnActsAtOnceWithoutTheWindow() {
        MenuFixture m(false);
        item(m.menu.menu(), 2)->trigger();
        QVERIFY(m.fx.service->guardEnabled());
        QVERIFY(m.fx.stored().guardEnabled);
        QVERIFY(m.platform.madeKey.isEmpty());
        // Empty madeKey and policies together show that the window was neither raised nor put on
        // the taskbar.
        QVERIFY(m.platform.policies.isEmpty());
        QTRY_COMPARE(itemTexts(m.menu.menu()).mid(0, 3), (QStringList{"Guard On", "Show Velmora", "Turn Guard Off"}));
    }

    void turningTheGuardOffAsksInTheMainWindow() {
        MenuFixture m(true);
        QTRY_COMPARE(item(m.menu.menu(), 2)->text(), QStringLiteral("Turn Guard Off"));
        item(m.menu.menu(), 2)->trigger();
        QVERIFY(m.fx.service->guardEnabled());
        QVERIFY(m.fx.service->showDisableConfirmation());
        QCOMPARE(m.platform.policies, QList{ShellPlatform::TaskbarPresence::OnTaskbar});
        QCOMPARE(m.platform.madeKey, QList<QWidget*>{&m.main});
    }

    // The switch reads the state at the click, not the state the menu was built for.
    void switchReadsTheStateAtTheClick() {
        MenuFixture m(false);
        // Nothing between here and the trigger may run the event loop, as a retrying check would:
        // the menu could be rebuilt, and the test needs the item made while the Guard was off.
        QAction* toggle = item(m.menu.menu(), 2);
        m.fx.service->setGuardEnabled(true);  // e.g. from the main window, before the menu rebuilt
        toggle->trigger();
        QVERIFY(m.fx.service->guardEnabled());
        QVERIFY(m.fx.service->showDisableConfirmation());
    }

    void showAndQuitItems() {
        MenuFixture m(false);
        m.platform.visible[&m.main] = true;
        item(m.menu.menu(), 1)->trigger();
        QCOMPARE(m.platform.madeKey, QList<QWidget*>{&m.main});
        QCOMPARE(m.platform.activations, 1);
        // The separator counts as an action at index 3, so quit is at 4.
        item(m.menu.menu(), 4)->trigger();
        QCOMPARE(m.quitRequests, 1);
    }
};

QTEST_MAIN(TestStatusMenu)
#include "test_status_menu.moc"
