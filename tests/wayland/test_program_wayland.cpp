// The real program in a real headless Wayland session (KWin, sway, GNOME Shell or labwc, by how
// this file is built): a Guard stored on hides the guarded application's windows as the program starts, a
// new launch, a second window, and again after the window is brought back; another
// application's windows stay.
#include "ProgramUnderTest.h"
#include "WaylandClient.h"
#if defined(VELMORA_TEST_SWAY)
#include "SwayProbe.h"
using Probe = SwayProbe;
#elif defined(VELMORA_TEST_LABWC)
#include "ToplevelProbe.h"
using Probe = ToplevelProbe;
#elif defined(VELMORA_TEST_GNOME_SHELL)
#include "GnomeProbe.h"
using Probe = GnomeProbe;
#else
#include "KWinProbe.h"
using Probe = KWinProbe;
#endif

#include "state/AppGroupStore.h"
#include "state/SharedState.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include "Patience.h"

namespace {

const QString secret = QStringLiteral("org.example.Secret");
const QString other = QStringLiteral("org.example.Other");

using namespace ProgramUnderTest;

}  // namespace

class TestProgramWayland : public QObject {
    Q_OBJECT
private slots:
    void guardStoredOnHidesAtStartLaunchAndReturn() {
        QVERIFY(data_.isValid());
        qputenv("XDG_DATA_DIRS", QFile::encodeName(data_.path()));
        for (const QString& id : {secret, other})
            QVERIFY(writeFile(data_.filePath(QStringLiteral("applications/%1.desktop").arg(id)),
                              "[Desktop Entry]\nType=Application\nName=" + id.toUtf8() + "\nExec=true\n"));
        QVERIFY(storeRecord(true, {secret}));

        auto running = WaylandClient::start(secret, 2);
        auto unguarded = WaylandClient::start(other);
        QVERIFY(running && unguarded);

#ifdef VELMORA_TEST_GNOME_SHELL
        // As after the user installed the extension and logged in again.
        QVERIFY(GnomeProbe::enable(QStringLiteral("velmora-probe@example.org")));
        QVERIFY(GnomeProbe::enable(QStringLiteral("velmora@orrinvale.com")));
#endif
        // A short grace period for the agents, so the end after a kill comes within the test.
        qputenv("VELMORA_AGENT_GRACE_MS", QByteArray::number(graceMs));
        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QStringLiteral(VELMORA_PATH), {});
        QVERIFY(program.waitForStarted(5000));
        QTRY_VERIFY_WITH_TIMEOUT(probe_.allHidden(secret, 2), 10000);

        auto launched = WaylandClient::start(secret);
        QVERIFY(launched);
        QTRY_VERIFY(probe_.allHidden(secret, 3));
        QVERIFY(launched->openWindow());
        QTRY_VERIFY(probe_.allHidden(secret, 4));

        probe_.bringBack(secret);
        QTRY_VERIFY(probe_.allHidden(secret, 4));
        QVERIFY(probe_.noneHidden(other));

        program.kill();
        program.waitForFinished(5000);
// No agent inside sway or labwc: nothing hides once the program is gone.
#if !defined(VELMORA_TEST_SWAY) && !defined(VELMORA_TEST_LABWC)
        endAfterKill(launched.get());
#endif
    }

#ifdef VELMORA_TEST_GNOME_SHELL
    // A share the shell starts with the Guard off (and the setting at its default, on): the
    // guarded windows are minimised in the share's own turn, the Guard goes on in Velmora (and
    // is stored), and goes back off when the share ends, since the share turned it on.
    void aShareTurnsTheGuardOnAndOff() {
        QVERIFY(storeRecord(false, {secret}));
        auto running = WaylandClient::start(secret);
        QVERIFY(running);
        QTRY_VERIFY(probe_.noneHidden(secret));

        Program program;
        QVERIFY(program.startAndSettle());

        QCOMPARE(probe_.startShare(secret), QList<bool>{true});
        QTRY_VERIFY_WITH_TIMEOUT(storedGuard() == true, 5000);
        QVERIFY(probe_.stopShares());
        QTRY_VERIFY_WITH_TIMEOUT(storedGuard() == false, 5000);
    }
#endif

private:
#if !defined(VELMORA_TEST_SWAY) && !defined(VELMORA_TEST_LABWC)
    // The agent inside the compositor after Velmora was killed: hidden windows stay hidden and
    // the Guard holds for the grace period; a Velmora started within it takes over; once the
    // last one is gone past it, nothing is hidden again (and on KWin the task bar entries are back).
    void endAfterKill(WaylandClient* client) {
        QVERIFY(probe_.allHidden(secret, 4));
        probe_.bringBack(secret);
        QTRY_VERIFY(probe_.allHidden(secret, 4));

        QProcess again;
        again.setProcessChannelMode(QProcess::ForwardedChannels);
        again.start(QStringLiteral(VELMORA_PATH), {});
        QVERIFY(again.waitForStarted(5000));
        QVERIFY(client->openWindow());
        QTRY_VERIFY(probe_.allHidden(secret, 5));
        // Long enough for the new one to have answered the agent.
        QTest::qWait(2000);
        again.kill();
        again.waitForFinished(5000);

        probe_.bringBack(secret);
        QTRY_VERIFY(probe_.allHidden(secret, 5));  // still within the grace period
        QTRY_VERIFY_WITH_TIMEOUT((probe_.bringBack(secret), probe_.noneHidden(secret)), graceMs + 10000);
        QTest::qWait(300);
        QVERIFY(probe_.noneHidden(secret));
#if !defined(VELMORA_TEST_GNOME_SHELL)
        QCOMPARE(probe_.offSwitcherAndTaskbar().values(secret), QList<bool>(5, false));
#endif
    }
#endif

    static constexpr int graceMs = 8000;

    Probe probe_;
    QTemporaryDir data_;
};

QTEST_GUILESS_MAIN(TestProgramWayland)
#include "test_program_wayland.moc"
