/*
 * Checks how showMainWindow() picks a window and what it asks of the platform. A fake platform
 * supplies visibility, key capability and the window list, and records policies, activations and
 * windows made key. The tests cover a recorded window that is visible, one that is hidden, and
 * none recorded, where the choice falls to the window list.
 */
#include "FakeShellPlatform.h"
#include "shell/WindowLifecycleManager.h"

#include <QTest>

using Policy = ShellPlatform::TaskbarPresence;

class TestWindowLifecycle : public QObject {
    Q_OBJECT

private slots:
    void visibleMainWindowIsOnlyBroughtForward() {
        FakeShellPlatform platform;
        WindowLifecycleManager manager(platform);
        QWidget main;
        manager.mainWindow = &main;
        // Visibility comes from this map, not from Qt: the widget itself is never shown.
        platform.visible[&main] = true;
        QStringList opened;
        manager.openWindowAction = [&](const QString& id) { opened << id; };

        manager.showMainWindow();
        QCOMPARE(platform.policies, QList{Policy::OnTaskbar});
        QCOMPARE(platform.activations, 1);
        QCOMPARE(platform.madeKey, QList<QWidget*>{&main});
        QVERIFY(opened.isEmpty());
    }

    void closedMainWindowIsOpenedAgainByIdentifier() {
        FakeShellPlatform platform;
        WindowLifecycleManager manager(platform);
        QWidget main;
        manager.mainWindow = &main;  // closed: hidden, still alive
        QStringList opened;
        // The action only notes the identifier and opens nothing, so the window made key below can
        // only be the one already recorded.
        manager.openWindowAction = [&](const QString& id) { opened << id; };

        manager.showMainWindow();
        QCOMPARE(opened, QStringList{"main"});
        QCOMPARE(platform.madeKey, QList<QWidget*>{&main});
        QCOMPARE(manager.mainWindow.data(), &main);
        QCOMPARE(platform.policies, QList{Policy::OnTaskbar});
    }

    void nothingRecordedFallsBackToTheWindowList_data() {
        QTest::addColumn<bool>("firstVisible");
        QTest::addColumn<bool>("secondKeyCapable");
        QTest::addColumn<int>("chosen");  // -1: none
        QTest::newRow("no window at all") << false << false << -1;
        // Both windows qualify here: the first is visible and the second key-capable, so index 0
        // shows that visibility wins over key capability.
        QTest::newRow("a visible window first") << true << true << 0;
        QTest::newRow("a key-capable window") << false << true << 1;
    }
    void nothingRecordedFallsBackToTheWindowList() {
        QFETCH(bool, firstVisible);
        QFETCH(bool, secondKeyCapable);
        QFETCH(int, chosen);
        FakeShellPlatform platform;
        WindowLifecycleManager manager(platform);
        QWidget first, second;
        platform.windowList = {&first, &second};
        platform.visible[&first] = firstVisible;
        platform.keyCapable[&second] = secondKeyCapable;

        // openWindowAction is unset, and the call must cope with that. The taskbar policy and the
        // activation are still expected, even when there is no window to bring forward.
        manager.showMainWindow();  // no action captured yet: nothing to open
        QCOMPARE(platform.policies, QList{Policy::OnTaskbar});
        QCOMPARE(platform.activations, 1);
        if (chosen < 0) {
            QVERIFY(platform.madeKey.isEmpty());
            QVERIFY(!manager.mainWindow);
        } else {
            QWidget* expected = platform.windowList[chosen];
            QCOMPARE(platform.madeKey, QList<QWidget*>{expected});
            // The window found in the list is also recorded as the main window.
            QCOMPARE(manager.mainWindow.data(), expected);
        }
    }

    // The manager does not own the window. Deleting it elsewhere clears the reference, so later
    // code sees null instead of a dangling pointer.
    void mainWindowReferenceIsWeak() {
        FakeShellPlatform platform;
        WindowLifecycleManager manager(platform);
        auto* main = new QWidget;
        manager.mainWindow = main;
        delete main;
        QVERIFY(manager.mainWindow.isNull());
    }
};

QTEST_MAIN(TestWindowLifecycle)
#include "test_window_lifecycle.moc"
