// The real program under a headless KWin with a PipeWire of the session's own: a screen cast KWin
// makes (through its own screencast protocol, as the desktop portal asks for one) turns the Guard
// on and the guarded window is hidden; the cast's end turns the Guard off again, since the cast
// turned it on.
#include "KWinProbe.h"
#include "ProgramUnderTest.h"
#include "WaylandClient.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "Patience.h"

namespace {

using namespace ProgramUnderTest;

const QString secret = QStringLiteral("org.example.Secret");

// The cast's client: "node N" once KWin made the stream, and the cast lasts while it runs.
class KWinCast {
public:
    ~KWinCast() { stop(); }
    QString start() {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral(VELMORA_KWIN_SCREEN_CAST_CLIENT), {});
        if (!process_.waitForStarted(5000))
            return QStringLiteral("did not start");
        for (int i = 0; i < 100 && !process_.canReadLine(); ++i)
            process_.waitForReadyRead(100);
        return QString::fromUtf8(process_.readLine().trimmed());
    }
    void stop() {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.closeWriteChannel();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(2000);
        }
    }

private:
    QProcess process_;
};

// KWin makes screen casts only while it composites with OpenGL. KWin 6's virtual output does so
// only on a GPU's render node; on a machine without one it composites with QPainter.
QString compositingType() {
    const QDBusMessage reply = QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall(QStringLiteral("org.kde.KWin"), QStringLiteral("/KWin"),
                                       QStringLiteral("org.kde.KWin"), QStringLiteral("supportInformation")));
    const QString info = reply.arguments().value(0).toString();
    const qsizetype at = info.indexOf(QLatin1String("Compositing Type: "));
    return at < 0 ? QString() : info.mid(at + 18).section(QLatin1Char('\n'), 0, 0).trimmed();
}

}  // namespace

class TestKWinScreenCast : public QObject {
    Q_OBJECT
public:
    bool skipped = false;

private slots:
    void aCastTurnsTheGuardOnAndItsEndOff() {
        const QString compositing = compositingType();
        if (compositing != QLatin1String("OpenGL")) {
            skipped = true;
            QSKIP(qPrintable(QStringLiteral("KWin composites with %1 here, and makes screen casts only with OpenGL "
                                            "(KWin 6: on a GPU's render node, which this machine lacks)")
                                 .arg(compositing.isEmpty() ? QStringLiteral("nothing it names") : compositing)));
        }
        QVERIFY(data_.isValid());
        qputenv("XDG_DATA_DIRS", QFile::encodeName(data_.path()));
        QVERIFY(writeFile(data_.filePath(QStringLiteral("applications/%1.desktop").arg(secret)),
                          "[Desktop Entry]\nType=Application\nName=Secret\nExec=true\n"));
        QVERIFY(storeRecord(false, {secret}));

        auto window = WaylandClient::start(secret);
        QVERIFY(window);
        QTRY_VERIFY(probe_.noneHidden(secret));

        // Its KWin script loaded and answered: the program is all there.
        Program program;
        QVERIFY(program.startAndSettle());
        QVERIFY(probe_.noneHidden(secret));
        QCOMPARE(storedGuard(), std::optional<bool>(false));

        KWinCast cast;
        const QString made = cast.start();
        QVERIFY2(made.startsWith(QLatin1String("node ")), qPrintable(made));
        QTRY_VERIFY_WITH_TIMEOUT(storedGuard() == true, 10000);
        QTRY_VERIFY(probe_.allHidden(secret));

        cast.stop();
        QTRY_VERIFY_WITH_TIMEOUT(storedGuard() == false, 10000);
    }

private:
    KWinProbe probe_;
    QTemporaryDir data_;
};

// Skipped as a whole (ctest's "skipped", code 77) where KWin cannot cast.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    TestKWinScreenCast test;
    const int failures = QTest::qExec(&test, argc, argv);
    return failures == 0 && test.skipped ? 77 : failures;
}
#include "test_kwin_screen_cast.moc"
