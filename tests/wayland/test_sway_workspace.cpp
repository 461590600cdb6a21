// A real headless sway, run as an unprivileged user: guarded windows go to the scratchpad at
// Guard on, at launch, on a second window and again after they are shown from it; others are
// left alone; the window list comes back for the visible count.
#include "GuardedWorkspaceFixture.h"
#include "SwayProbe.h"

#include "desktops/WorkspaceChoice.h"
#include "sway/SwayWorkspace.h"

using Fixture = GuardedWorkspaceFixture<SwayWorkspace, SwayProbe>;

class TestSwayWorkspace : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QCOMPARE(chooseWorkspaceBackend(readSessionFacts()), WorkspaceBackend::Sway);
        QVERIFY(f_.adopt(SwayWorkspace::connect(qEnvironmentVariable("SWAYSOCK"), Fixture::installed)));
    }
    void cleanup() { f_.closeEverything(); }
    void cleanupTestCase() { f_.release(); }

    void guardOnHidesRunningWindowsOnly() { f_.guardOnHidesRunningWindowsOnly(); }
    void launchAndSecondWindowAreHidden() { f_.launchAndSecondWindowAreHidden(); }

    void shownWindowIsHiddenAgain() {
        f_.setGuard(true, {Fixture::secret});
        QVERIFY(f_.start(Fixture::secret));
        QTRY_VERIFY(f_.probe.allHidden(Fixture::secret));
        int activations = 0;
        const QMetaObject::Connection token = QObject::connect(
            f_.workspace.get(), &Workspace::applicationActivated, [&](const std::optional<RunningApplication>& app) {
                activations += app && app->desktopId == Fixture::secret;
            });
        f_.probe.show(Fixture::secret);
        QTRY_VERIFY(activations > 0);
        QTRY_VERIFY(f_.probe.allHidden(Fixture::secret));
        QObject::disconnect(token);
    }

    void appIdMatchedLikeTheShell_data() { Fixture::appIdRows(); }
    void appIdMatchedLikeTheShell() {
        QFETCH(QString, appId);
        f_.appIdMatchedLikeTheShell(appId);
    }

    void guardOffLeavesNewWindowsAlone() { f_.guardOffLeavesNewWindowsAlone(); }

    // sway answers each command of a RUN_COMMAND with its own result; a failed hide is reported.
    void commandRepliesAreRead_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("failures");
        QTest::newRow("success") << QByteArray(R"([{"success": true}])") << QStringList();
        QTest::newRow("no such window") << QByteArray(
            R"([{"success": false, "parse_error": false, "error": "No matching node."}])")
                                        << QStringList{"No matching node."};
        QTest::newRow("one of two failed")
            << QByteArray(R"([{"success": true}, {"success": false}])") << QStringList{"failed without a reason"};
        QTest::newRow("not JSON") << QByteArray("garbage") << QStringList{"unreadable reply"};
    }
    void commandRepliesAreRead() {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, failures);
        QCOMPARE(SwayWorkspace::commandFailures(reply), failures);
    }

    // What sway itself says of a command it cannot carry out is read from its socket.
    void realFailureIsRead() {
        QLocalSocket socket;
        socket.connectToServer(qEnvironmentVariable("SWAYSOCK"));
        QVERIFY(socket.waitForConnected(2000));
        socket.write(SwayWorkspace::message(0, "[con_id=999999] move scratchpad"));
        QByteArray buffer;
        quint32 type = 0;
        QByteArray payload;
        while (!SwayWorkspace::takeMessage(buffer, type, payload)) {
            QVERIFY(socket.waitForReadyRead(2000));
            buffer += socket.readAll();
        }
        QCOMPARE(SwayWorkspace::commandFailures(payload).size(), 1);
    }

private:
    Fixture f_;
};

QTEST_GUILESS_MAIN(TestSwayWorkspace)
#include "test_sway_workspace.moc"
