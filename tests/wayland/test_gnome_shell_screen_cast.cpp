// The real program under a headless GNOME Shell with a PipeWire of its own, and a real screen
// cast of the monitor (Mutter's ScreenCast API), recorded through PipeWire: a guarded client
// that fills its window with one colour is on screen when the cast starts, and no recorded frame
// may show that colour while the Guard holds. Whether the share turns the Guard on, and whether
// its end turns it off again, depends on the setting and on who turned the Guard on.
#include "GnomeProbe.h"
#include "ProgramUnderTest.h"
#include "ScreenCast.h"
#include "WaylandClient.h"

#include "guard/VelmoraService.h"
#include "state/AppGroupStore.h"
#include "state/SharedState.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "Patience.h"

namespace {

using namespace ProgramUnderTest;

const QString secret = QStringLiteral("org.example.Secret");
// Nothing else on the shell's screen has this colour.
const QString secretColour = QStringLiteral("00FF7F");

}  // namespace

class TestGnomeShellScreenCast : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(data_.isValid());
        qputenv("XDG_DATA_DIRS", QFile::encodeName(data_.path()));
        QVERIFY(writeFile(data_.filePath(QStringLiteral("applications/%1.desktop").arg(secret)),
                          "[Desktop Entry]\nType=Application\nName=Secret\nExec=true\n"));
        qputenv("VELMORA_AGENT_GRACE_MS", QByteArray::number(graceMs));
        QVERIFY(GnomeProbe::enable(QStringLiteral("velmora-probe@example.org")));
        QVERIFY(GnomeProbe::enable(QStringLiteral("velmora@orrinvale.com")));
        // The headless shell starts in the overview; the cast is to see the desktop.
        QVERIFY(probe_.showOverview(false));
    }

    void castOfTheScreen_data() {
        QTest::addColumn<bool>("settingOn");
        QTest::addColumn<bool>("byHand");
        QTest::addColumn<bool>("guardDuringCast");
        QTest::addColumn<bool>("guardAfterCast");
        // The share turns the Guard on before its first frame, and off again at its end.
        QTest::newRow("the share turns it on") << true << false << true << false;
        // The user's own Guard outlives the share.
        QTest::newRow("switched on by hand first") << true << true << true << true;
        // With the setting off nothing happens: the recording shows the window (which is also
        // what proves the recording sees it).
        QTest::newRow("setting off") << false << false << false << false;
    }

    void castOfTheScreen() {
        QFETCH(bool, settingOn);
        QFETCH(bool, byHand);
        QFETCH(bool, guardDuringCast);
        QFETCH(bool, guardAfterCast);

        QVERIFY(storeRecord(false, {secret}));
        QVERIFY(writeFile(settingsPath(VelmoraService::guardOnWhenSharingKey), settingOn ? "true" : "false"));
        auto client = WaylandClient::start(secret, 1, secretColour);
        QVERIFY(client);
        QTRY_VERIFY(probe_.noneHidden(secret));

        // Killed at the end; the agent keeps a killed Velmora's Guard for its grace period:
        // over before the next case's window appears.
        Program program(graceMs + 500);
        QVERIFY(program.startAndSettle());
        if (byHand) {
            QCOMPARE(QProcess::execute(QStringLiteral(VELMORA_PATH),
                                       {QStringLiteral("--action"), QStringLiteral("guard-on")}),
                     0);
            QTRY_VERIFY_WITH_TIMEOUT(storedGuard() == true, 5000);
            QTRY_VERIFY(probe_.allHidden(secret));
        } else {
            QVERIFY(probe_.noneHidden(secret));
        }

        ScreenCast cast;
        QVERIFY(cast.start());
        QVERIFY(cast.record(secretColour));
        QTRY_VERIFY_WITH_TIMEOUT(storedGuard() == guardDuringCast, 5000);
        // The frames from the stream's first on, a second's worth at least.
        QVERIFY(cast.waitForFrames(10));
        const std::optional<ScreenCast::Frames> frames = cast.stopRecording();
        QVERIFY(frames);
        qInfo("%ld frames, %ld showing the guarded colour", frames->frames, frames->showing);
        if (guardDuringCast) {
            QCOMPARE(frames->showing, 0L);
            QVERIFY(probe_.allHidden(secret));
        } else {
            QCOMPARE(frames->showing, frames->frames);
        }

        QVERIFY(cast.stop());
        if (guardAfterCast) {
            // Long enough for Velmora to have heard of the end.
            QTest::qWait(1000);
            QCOMPARE(storedGuard(), std::optional<bool>(true));
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(storedGuard() == false, 5000);
        }
    }

    // Without the extension the program sees the cast as Mutter's stream in the PipeWire graph
    // (its node's name, as each shell version gives it): the Guard goes on, and off at the end.
    void castSeenInThePipeWireGraph() {
        QVERIFY(GnomeProbe::disable(QStringLiteral("velmora@orrinvale.com")));
        const auto enableAgain = qScopeGuard([] { GnomeProbe::enable(QStringLiteral("velmora@orrinvale.com")); });
        QVERIFY(storeRecord(false, {secret}));
        QVERIFY(writeFile(settingsPath(VelmoraService::guardOnWhenSharingKey), "true"));

        Program program;
        QVERIFY(program.startAndSettle());
        QCOMPARE(storedGuard(), std::optional<bool>(false));

        ScreenCast cast;
        QVERIFY(cast.start());
        QTRY_VERIFY_WITH_TIMEOUT(storedGuard() == true, 5000);
        QVERIFY(cast.stop());
        QTRY_VERIFY_WITH_TIMEOUT(storedGuard() == false, 5000);
    }

private:
    static constexpr int graceMs = 300;

    GnomeProbe probe_;
    QTemporaryDir data_;
};

QTEST_GUILESS_MAIN(TestGnomeShellScreenCast)
#include "test_gnome_shell_screen_cast.moc"
