// The stored record is read back only up to a size limit: a change that would make it larger is
// refused, says so, and leaves both the record and the service as they were.
#include "ServiceFixture.h"
#include "files/DirectoryDefaultsSuite.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A stored record whose encoding (all seven members) is exactly `bytes` long.
SharedState recordOfSize(qsizetype bytes, bool guard) {
    SharedState r;
    r.guardEnabled = guard;
    r.guardedBundleIDs = {QString()};
    const qsizetype base = encodeSharedState(r).size();
    r.guardedBundleIDs = {QString(bytes - base, QLatin1Char('a'))};
    return r;
}

}  // namespace

class TestRecordLimit : public QObject {
    Q_OBJECT
private slots:
    // A record at the limit: every change that grows it is refused.
    void growingChangesAreRefused_data() {
        QTest::addColumn<int>("change");
        QTest::newRow("add an application") << 0;
        QTest::newRow("Guard on") << 1;
        QTest::newRow("App Quit Protection on") << 2;
        QTest::newRow("Open at login on") << 3;
        QTest::newRow("Guard on at launch") << 4;
    }
    void growingChangesAreRefused() {
        QFETCH(int, change);
        // In full, with everything off, the record is two bytes over the limit (switching one
        // member on saves one byte). As stored it lacks its trailing members, as an earlier
        // version or another process may write it: it reads, but any write puts them back.
        const SharedState stored = recordOfSize(402, false);
        const QByteArray full = encodeSharedState(stored);
        const QByteArray shortForm = full.left(full.indexOf(",\"accessibilitySetupComplete\"")) + '}';
        ServiceFixture f({}, false);
        f.suite->maxBytes = 400;
        f.suite->values.insert(AppGroupStore::stateKey, shortForm);
        f.service->start();
        QCOMPARE(f.service->guardedBundleIDs(), stored.guardedBundleIDs);
        const int writes = f.writes();

        switch (change) {
        case 0:
            f.service->addGuardedBundleID(QStringLiteral("org.example.More"));
            break;
        case 1:
            f.service->setGuardEnabled(true);
            break;
        case 2:
            f.service->setAppQuitProtectionEnabled(true);
            break;
        case 3:
            f.service->setLaunchAtLogin(true);
            break;
        case 4:
            f.service->setEnableGuardOnLaunch(true);
            break;
        }

        QCOMPARE(f.writes(), writes);
        QCOMPARE(f.suite->values.value(AppGroupStore::stateKey), shortForm);
        QVERIFY(f.service->hasLastError());
        QVERIFY2(f.service->lastErrorText().contains(QStringLiteral("1 MiB")), qPrintable(f.service->lastErrorText()));
        QCOMPARE(f.service->guardedBundleIDs(), stored.guardedBundleIDs);
        QVERIFY(!f.service->guardEnabled());
        QVERIFY(!f.service->isGuardActive());
        QVERIFY(!f.service->appQuitProtectionEnabled());
        QVERIFY(!f.service->launchAtLogin());
        QCOMPARE(f.loginItem.registerCalls, 0);
        QVERIFY(!f.service->enableGuardOnLaunch());
    }

    // Changes that keep the record within the limit still go through and clear the error.
    void changesWithinTheLimitAreSaved() {
        ServiceFixture f(recordOfSize(400, false));
        f.suite->maxBytes = 400;
        f.service->start();
        f.service->addGuardedBundleID(QStringLiteral("org.example.More"));
        QVERIFY(f.service->hasLastError());
        f.service->setGuardEnabled(true);  // one byte shorter
        QVERIFY(!f.service->hasLastError());
        QVERIFY(f.stored().guardEnabled);
    }

    // The real suite: a record just under its read limit and a Guard switched on never leaves
    // a file that the next start cannot read (which would lose the list).
    void realSuiteKeepsARecordItCanRead() {
        QTemporaryDir tmp;
        const QString dir = tmp.path() + QStringLiteral("/suite");
        const SharedState stored = recordOfSize(DirectoryDefaultsSuite::maxValueBytes + 2, false);
        QByteArray bytes = encodeSharedState(stored);
        bytes = bytes.left(bytes.indexOf(",\"accessibilitySetupComplete\"")) + '}';
        {
            QVERIFY(DirectoryDefaultsSuite::open(dir));
            QFile f(dir + QLatin1Char('/') + AppGroupStore::stateKey);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        AppGroupStore store(DirectoryDefaultsSuite::open(dir), std::make_unique<CountingNotifier>());
        FakeWorkspace workspace;
        WindowGuardService guard(workspace);
        FakeAutostartEntry loginItem;
        FakeScheduler scheduler;
        VelmoraService service(store, guard, loginItem, scheduler);
        service.start();
        service.setGuardEnabled(true);
        QVERIFY(service.hasLastError());

        QFile f(dir + QLatin1Char('/') + AppGroupStore::stateKey);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), bytes);
        QCOMPARE(store.load(), stored);
        QVERIFY(!store.problem().unreadable);
    }
};

QTEST_GUILESS_MAIN(TestRecordLimit)
#include "test_record_limit.moc"
