// The tray menu on a real tray host (trayer, an XEmbed tray) under Xvfb and openbox.
#include "FakeShellPlatform.h"
#include "ServiceFixture.h"
#include "platform/DesktopNotifier.h"
#include "shell/DesktopShell.h"
#include "shell/VelmoraStatusMenu.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QSystemTrayIcon>
#include <QTest>

namespace {
// Discards notifications, so the test needs no notification service on the desktop.
struct SilentNotifier : DesktopNotifier {
    void notify(const QString&, const QString&) override {}
};
}  // namespace

class TestTrayHost : public QObject {
    Q_OBJECT

private slots:
    void trayMenuOnATrayHost() {
        QProcess trayer;
        trayer.start(QStringLiteral("trayer"), {});
        QVERIFY(trayer.waitForStarted());
        // A started process has not necessarily claimed the tray yet, so availability is polled
        // for up to ten seconds. If a check fails, the test returns early and QProcess's
        // destructor kills the trayer.
        QTRY_VERIFY_WITH_TIMEOUT(QSystemTrayIcon::isSystemTrayAvailable(), 10000);

        ServiceFixture fx;
        FakeShellPlatform platform;
        SilentNotifier notifier;
        // Declared after the fixture, platform and notifier it is given, so it is destroyed before
        // them.
        DesktopShell shell({fx.store, *fx.service, fx.scheduler, platform, notifier, [] { return false; },
                            [] { return QSystemTrayIcon::isSystemTrayAvailable(); }, [] { return new QLabel; }});
        fx.service->start();
        shell.launch();

        QTRY_VERIFY(shell.trayIcon());  // right after the window
        QSystemTrayIcon* tray = shell.trayIcon();
        QVERIFY(tray->isVisible());
        QCOMPARE(tray->toolTip(), QStringLiteral("Velmora"));
        QVERIFY(!tray->icon().isNull());
        QMenu* menu = tray->contextMenu();
        QVERIFY(menu);
        QStringList texts;
        for (const QAction* a : menu->actions())
            texts << (a->isSeparator() ? QStringLiteral("—") : a->text());
        QCOMPARE(texts, (QStringList{"Guard Off", "Show Velmora", "Turn Guard On", "—", "Quit Velmora"}));

        // Waiting after the kill lets the process end before its QProcess is destroyed, which
        // would otherwise warn and block there.
        trayer.kill();
        trayer.waitForFinished();
    }
};

int main(int argc, char** argv) {
    // Must come before QApplication is constructed, since that is when Qt picks its platform
    // plugin. It also replaces any value inherited from the environment.
    qputenv("QT_QPA_PLATFORM", "xcb");  // a tray needs the real X server
    QApplication app(argc, argv);
    TestTrayHost test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_tray_host.moc"
