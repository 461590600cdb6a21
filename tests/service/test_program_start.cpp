#include "FakeDefaultsSuite.h"
#include "files/DirectoryDefaultsSuite.h"
#include "state/AppGroupStore.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace {

AppGroupStore storeInTheUsersSuite() {
    const QString dir =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' + AppGroupStore::suiteName;
    return AppGroupStore(DirectoryDefaultsSuite::open(dir), std::make_unique<CountingNotifier>());
}

}  // namespace

class TestProgramStart : public QObject {
    Q_OBJECT

private slots:
    // The program applies the stored settings as it launches, before anyone touches a window.
    void launchAppliesTheStoredRecord() {
        QVERIFY(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"));  // the harness's own folders
        AppGroupStore store = storeInTheUsersSuite();
        SharedState r;
        r.guardedBundleIDs = {"org.example.Mail"};
        r.enableGuardOnLaunch = true;  // Guard stored off, to be turned on at launch
        r.launchAtLogin = true;        // while no autostart entry exists
        store.save(r);

        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QStringLiteral(VELMORA_PATH), {});
        QVERIFY(program.waitForStarted());

        QTRY_VERIFY_WITH_TIMEOUT(store.load().guardEnabled, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!store.load().launchAtLogin, 20000);
        const SharedState after = store.load();
        QCOMPARE(after.guardedBundleIDs, r.guardedBundleIDs);
        QVERIFY(after.enableGuardOnLaunch);
        QCOMPARE(program.state(), QProcess::Running);

        program.terminate();
        QVERIFY(program.waitForFinished(10000));
    }
};

QTEST_GUILESS_MAIN(TestProgramStart)
#include "test_program_start.moc"
