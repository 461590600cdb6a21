#include "session/LinuxShellPlatform.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace {

// Keeps the application's quit event from the application, once the platform has seen it, so
// the test goes on running.
class QuitEater : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        return watched == qApp && event->type() == QEvent::Quit;
    }
};

}  // namespace

class TestLinuxShellPlatform : public QObject {
    Q_OBJECT

private slots:
    // The quit event the session manager sends at the end of a logout tells the shell the
    // program is ending, before the application closes any window; other events do not.
    void theApplicationsQuitEventIsTheProgramEnding() {
        QuitEater eater;
        qApp->installEventFilter(&eater);  // before the platform's filter, so it runs after it
        LinuxShellPlatform platform;
        int endings = 0;
        platform.observeProgramEnding([&endings] { ++endings; });
        QWidget window;
        window.show();

        QEvent other(QEvent::User);
        QCoreApplication::sendEvent(qApp, &other);
        QCOMPARE(endings, 0);
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(qApp, &quit);
        QCOMPARE(endings, 1);
        QVERIFY(window.isVisible());
        qApp->removeEventFilter(&eater);
    }
};

QTEST_MAIN(TestLinuxShellPlatform)
#include "test_linux_shell_platform.moc"
