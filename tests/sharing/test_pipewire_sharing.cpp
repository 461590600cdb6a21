#include "PipeWireProcesses.h"
#include "service/ServiceFixture.h"
#include "sharing/PipeWireShareDetector.h"

#include <QLocalServer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString mail = QStringLiteral("org.example.Mail");
const QString helper = QStringLiteral(FAKE_SCREEN_CAST_PATH);
constexpr int patience = 10000;

SharedState guarding(bool guardOn) {
    SharedState r;
    r.guardEnabled = guardOn;
    r.guardedBundleIDs = {mail};
    return r;
}

// The program's parts on fakes, except the detector: the real one, on the test's PipeWire.
struct Program {
    PipeWireShareDetector detector{true};  // outlives the service, as in the program
    ServiceFixture f;
    RunningApplication app;

    explicit Program(bool guardOn = false) : f(guarding(guardOn)) {
        app = f.runVisible(mail, 100);
        f.service->start();
        f.service->attachShareDetector(&detector);
        detector.start();
    }
    VelmoraService& service() { return *f.service; }
};

}  // namespace

class TestPipeWireSharing : public QObject {
    Q_OBJECT

    PrivatePipeWire pipewire;

private slots:
    void initTestCase() {
        QVERIFY2(!pipewire.runtimeDir().isEmpty(), "needs the harness's private XDG_RUNTIME_DIR");
        QVERIFY2(pipewire.start(), "the private PipeWire daemon did not start");
    }

    // Each desktop's cast, as its maker names it, turns the Guard on and its end turns it off.
    void aCastTurnsTheGuardOnAndItsEndOff_data() {
        QTest::addColumn<QString>("mediaName");
        QTest::addColumn<QString>("mediaClass");
        QTest::newRow("GNOME Shell") << "meta-screen-cast-src"
                                     << "";
        QTest::newRow("KWin") << "kwin-screencast-Virtual-1"
                              << "";
        QTest::newRow("wlr portal") << "xdpw-stream-AbC123"
                                    << "Video/Source";
    }
    void aCastTurnsTheGuardOnAndItsEndOff() {
        QFETCH(QString, mediaName);
        QFETCH(QString, mediaClass);
        Program p;
        QTRY_COMPARE_WITH_TIMEOUT(p.detector.coverage(), ShareDetector::Coverage::Everything, patience);
        QVERIFY(!p.service().guardEnabled());

        FakeCast share(helper, pipewire.runtimeDir());
        share.start(mediaName, mediaClass);
        QTRY_VERIFY_WITH_TIMEOUT(p.service().guardEnabled(), patience);
        QVERIFY(p.service().isSharing());
        QVERIFY(p.f.workspace.isHidden(p.app));
        QVERIFY(p.f.stored().guardEnabled);

        share.end();
        QTRY_VERIFY_WITH_TIMEOUT(!p.service().guardEnabled(), patience);
        QVERIFY(!p.service().isSharing());
        QVERIFY(!p.f.stored().guardEnabled);
    }

    void aGuardSwitchedOnByHandStaysOn() {
        Program p;
        QTRY_COMPARE_WITH_TIMEOUT(p.detector.coverage(), ShareDetector::Coverage::Everything, patience);
        p.service().setGuardEnabled(true);

        FakeCast share(helper, pipewire.runtimeDir());
        share.start("meta-screen-cast-src");
        QTRY_VERIFY_WITH_TIMEOUT(p.service().isSharing(), patience);
        share.end();
        QTRY_VERIFY_WITH_TIMEOUT(!p.service().isSharing(), patience);

        QVERIFY(p.service().guardEnabled());
        QVERIFY(p.f.stored().guardEnabled);
    }

    // A camera and a player's video stay up throughout: only the cast counts, so its end (its
    // maker dying, here) is the end of sharing.
    void otherVideoNodesAreNoShare() {
        Program p;
        QTRY_COMPARE_WITH_TIMEOUT(p.detector.coverage(), ShareDetector::Coverage::Everything, patience);
        FakeCast camera(helper, pipewire.runtimeDir()), player(helper, pipewire.runtimeDir());
        camera.start("Integrated Camera", "Video/Source");
        player.start("mpv");
        FakeCast share(helper, pipewire.runtimeDir());
        share.start("meta-screen-cast-src");
        QTRY_VERIFY_WITH_TIMEOUT(p.service().guardEnabled(), patience);

        share.crash();
        QTRY_VERIFY_WITH_TIMEOUT(!p.service().isSharing(), patience);
        QVERIFY(!p.service().guardEnabled());
        QVERIFY(camera.isRunning());
        QVERIFY(player.isRunning());
    }

    // Started in the middle of a share: the share is seen at once.
    void aShareAlreadyOnAtStart() {
        FakeCast share(helper, pipewire.runtimeDir());
        share.start("kwin-screencast-Virtual-1");
        // The helper prints the node's id once the daemon has it.
        QTRY_VERIFY_WITH_TIMEOUT(share.process().peek(4096).contains("node "), patience);

        Program p;
        QTRY_VERIFY_WITH_TIMEOUT(p.service().guardEnabled(), patience);
        share.end();
        QTRY_VERIFY_WITH_TIMEOUT(!p.service().guardEnabled(), patience);
    }

    // No PipeWire: sharing cannot be detected, and it says why. PipeWire starting later is
    // noticed without polling, and a daemon that goes away ends its shares.
    void pipewireAbsentThenStartedThenGone() {
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        qputenv("PIPEWIRE_RUNTIME_DIR", runtime.path().toLocal8Bit());
        const auto restore = qScopeGuard([] { qunsetenv("PIPEWIRE_RUNTIME_DIR"); });

        Program p;
        QTRY_COMPARE_WITH_TIMEOUT(p.detector.coverage(), ShareDetector::Coverage::None, patience);
        QVERIFY(!p.detector.reason().isEmpty());
        QCOMPARE(p.service().sharingCoverage(), ShareDetector::Coverage::None);

        PrivatePipeWire late(runtime.path());
        QVERIFY(late.start());
        QTRY_COMPARE_WITH_TIMEOUT(p.detector.coverage(), ShareDetector::Coverage::Everything, patience);

        FakeCast share(helper, runtime.path());
        share.start("meta-screen-cast-src");
        QTRY_VERIFY_WITH_TIMEOUT(p.service().guardEnabled(), patience);

        late.stop();
        QTRY_COMPARE_WITH_TIMEOUT(p.detector.coverage(), ShareDetector::Coverage::None, patience);
        QVERIFY(!p.service().isSharing());
        QVERIFY(!p.service().guardEnabled());
    }

    // Another program of the session takes away our permission to see the live cast's node, then
    // ends our connection to PipeWire: the share goes on, the Guard it turned on never goes off
    // meanwhile, and it ends when the cast does.
    void aShareEndsOnlyWhenTheCastDoes() {
        Program p;
        QTRY_COMPARE_WITH_TIMEOUT(p.detector.coverage(), ShareDetector::Coverage::Everything, patience);
        FakeCast share(helper, pipewire.runtimeDir());
        share.start("meta-screen-cast-src");
        QTRY_VERIFY_WITH_TIMEOUT(p.service().guardEnabled() && p.service().isSharing(), patience);
        QList<bool> guard;
        QObject::connect(&p.service(), &VelmoraService::guardEnabledChanged, [&guard](bool on) { guard << on; });
        const QString self = QString::number(QCoreApplication::applicationPid());
        const auto ourClient = [&] {
            const QList<uint> ids = pipewire.objects("PipeWire:Interface:Client", "application.process.id", self);
            return ids.isEmpty() ? 0u : ids.last();
        };
        const QList<uint> casts = pipewire.objects("PipeWire:Interface:Node", "media.name", "meta-screen-cast-src");
        QCOMPARE(casts.size(), 1);

        QVERIFY(ourClient());
        QVERIFY(pipewire.pwCli({"permissions", QString::number(ourClient()), QString::number(casts.first()), "0"}));
        QTest::qWait(1500);
        QVERIFY(p.service().isSharing());

        QVERIFY(pipewire.pwCli({"destroy", QString::number(ourClient())}));
        QTest::qWait(1500);
        QVERIFY(p.service().isSharing());
        QCOMPARE(p.detector.coverage(), ShareDetector::Coverage::Everything);
        QCOMPARE(guard, QList<bool>());

        share.end();
        QTRY_VERIFY_WITH_TIMEOUT(!p.service().isSharing() && !p.service().guardEnabled(), patience);
        QCOMPARE(guard, QList<bool>{false});
    }

    // Something holds PipeWire's socket and never answers: that is no connection (sharing cannot
    // be seen, and it says why), and the real daemon is found once it is back.
    void aSilentSocketIsNoConnection() {
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        qputenv("PIPEWIRE_RUNTIME_DIR", runtime.path().toLocal8Bit());
        const auto restore = qScopeGuard([] { qunsetenv("PIPEWIRE_RUNTIME_DIR"); });
        QLocalServer silent;
        QVERIFY(silent.listen(runtime.filePath(QStringLiteral("pipewire-0"))));

        Program p;
        QTRY_COMPARE_WITH_TIMEOUT(p.detector.coverage(), ShareDetector::Coverage::None, patience);
        QVERIFY2(p.detector.reason().contains(QLatin1String("did not answer")), qPrintable(p.detector.reason()));

        silent.close();
        PrivatePipeWire back(runtime.path());
        QVERIFY(back.start());
        QTRY_COMPARE_WITH_TIMEOUT(p.detector.coverage(), ShareDetector::Coverage::Everything, 2 * patience);
        FakeCast share(helper, runtime.path());
        share.start("meta-screen-cast-src");
        QTRY_VERIFY_WITH_TIMEOUT(p.service().guardEnabled(), patience);
    }
};

QTEST_GUILESS_MAIN(TestPipeWireSharing)
#include "test_pipewire_sharing.moc"
