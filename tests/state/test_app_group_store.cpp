#include "FakeDefaultsSuite.h"
#include "platform/linux/DBusChangeNotifier.h"
#include "platform/linux/DirectoryDefaultsSuite.h"
#include "state/AppGroupStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

Q_DECLARE_METATYPE(SharedState)
Q_DECLARE_METATYPE(std::optional<QByteArray>)

namespace {

const QString current = AppGroupStore::stateKey;
const QString legacy = AppGroupStore::legacyStateKey;

SharedState guarding(QStringList ids) {
    SharedState r;
    r.guardEnabled = true;
    r.guardedBundleIDs = std::move(ids);
    return r;
}

int modeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

} // namespace

class TestAppGroupStore : public QObject {
    Q_OBJECT
private slots:
    // What one load does to a suite holding the given bytes under the current and legacy keys.
    void load_data() {
        QTest::addColumn<std::optional<QByteArray>>("currentBefore");
        QTest::addColumn<std::optional<QByteArray>>("legacyBefore");
        QTest::addColumn<bool>("writesFail");
        QTest::addColumn<SharedState>("expected");
        QTest::addColumn<std::optional<QByteArray>>("currentAfter");
        QTest::addColumn<std::optional<QByteArray>>("legacyAfter");
        QTest::addColumn<int>("notifications");

        const std::optional<QByteArray> none;
        const QByteArray legacyJson = R"({"enabled":true,"blockedBundleIDs":["com.example.mail"]})";
        const SharedState legacyRecord = guarding({"com.example.mail"});
        const QByteArray currentJson = encodeSharedState(guarding({"org.example.Chat"}));
        const QByteArray garbage = "\x00\xffnot json";

        QTest::newRow("empty suite") << none << none << false << SharedState{} << none << none << 0;
        QTest::newRow("legacy only is migrated")
            << none << std::optional(legacyJson) << false << legacyRecord
            << std::optional(encodeSharedState(legacyRecord)) << none << 1;
        QTest::newRow("bad current, good legacy")
            << std::optional(garbage) << std::optional(legacyJson) << false << legacyRecord
            << std::optional(encodeSharedState(legacyRecord)) << none << 1;
        QTest::newRow("bad current alone stays")
            << std::optional(garbage) << none << false << SharedState{} << std::optional(garbage) << none << 0;
        QTest::newRow("both valid: current wins, legacy untouched")
            << std::optional(currentJson) << std::optional(legacyJson) << false << guarding({"org.example.Chat"})
            << std::optional(currentJson) << std::optional(legacyJson) << 0;
        QTest::newRow("bad legacy alone stays")
            << none << std::optional(QByteArray("[1]")) << false << SharedState{} << none
            << std::optional(QByteArray("[1]")) << 0;
        // A migration whose write fails keeps the earlier record rather than losing it.
        QTest::newRow("failed migration keeps legacy")
            << none << std::optional(legacyJson) << true << legacyRecord << none << std::optional(legacyJson) << 0;
    }
    void load() {
        QFETCH(std::optional<QByteArray>, currentBefore);
        QFETCH(std::optional<QByteArray>, legacyBefore);
        QFETCH(bool, writesFail);
        QFETCH(SharedState, expected);
        QFETCH(std::optional<QByteArray>, currentAfter);
        QFETCH(std::optional<QByteArray>, legacyAfter);
        QFETCH(int, notifications);

        auto suite = std::make_unique<FakeDefaultsSuite>();
        auto notifier = std::make_unique<CountingNotifier>();
        FakeDefaultsSuite& s = *suite;
        CountingNotifier& n = *notifier;
        if (currentBefore)
            s.values.insert(current, *currentBefore);
        if (legacyBefore)
            s.values.insert(legacy, *legacyBefore);
        s.failWrites = writesFail;
        AppGroupStore store(std::move(suite), std::move(notifier));

        QVERIFY(store.load() == expected);
        QCOMPARE(s.dataForKey(current), currentAfter);
        QCOMPARE(s.dataForKey(legacy), legacyAfter);
        QCOMPARE(n.posted.size(), notifications);
        if (notifications)
            QCOMPARE(n.posted.first(), QStringLiteral("com.orrinvale.Velmora.stateChanged"));

        // A second load reads what the first left and never writes again.
        const int writes = s.writes;
        QVERIFY(store.load() == expected);
        QCOMPARE(s.writes, writes);
        QCOMPARE(n.posted.size(), notifications);
    }

    void everySaveWritesAndNotifiesOnce() {
        auto suite = std::make_unique<FakeDefaultsSuite>();
        auto notifier = std::make_unique<CountingNotifier>();
        FakeDefaultsSuite& s = *suite;
        CountingNotifier& n = *notifier;
        AppGroupStore store(std::move(suite), std::move(notifier));

        const SharedState r = guarding({"a"});
        store.save(r);
        store.save(r);  // equal to what is stored: still written, still announced
        QCOMPARE(s.writes, 2);
        QCOMPARE(n.posted.size(), 2);
        QCOMPARE(s.values.value(current), encodeSharedState(r));

        s.failWrites = true;
        store.save(guarding({"b"}));
        QCOMPARE(n.posted.size(), 2);  // nothing written, nothing announced
    }

    void suiteThatCannotBeOpened() {
        auto notifier = std::make_unique<CountingNotifier>();
        CountingNotifier& n = *notifier;
        AppGroupStore store(nullptr, std::move(notifier));
        store.save(guarding({"a"}));
        QVERIFY(store.load() == SharedState{});
        QVERIFY(n.posted.isEmpty());
    }

    void directorySuiteStoresExactBytesPrivately() {
        QTemporaryDir tmp;
        const QString dir = tmp.path() + QStringLiteral("/config/group.orrinvale.Velmora");
        auto suite = DirectoryDefaultsSuite::open(dir);
        QVERIFY(suite);
        QCOMPARE(modeOf(dir), 0700);

        auto notifier = std::make_unique<CountingNotifier>();
        CountingNotifier& n = *notifier;
        AppGroupStore store(std::move(suite), std::move(notifier));
        const SharedState r = guarding({QString::fromUtf8("org.exämple.Mail"), QStringLiteral("b")});
        store.save(r);

        QFile file(dir + QLatin1Char('/') + current);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), encodeSharedState(r));
        QCOMPARE(modeOf(file.fileName()), 0600);
        QCOMPARE(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{current});  // no temporary left behind
        QCOMPARE(n.posted.size(), 1);
        QVERIFY(store.load() == r);
    }

    void directorySuiteTightensAnExistingFolder() {
        QTemporaryDir tmp;
        const QString dir = tmp.path() + QStringLiteral("/suite");
        QVERIFY(QDir().mkpath(dir));
        QVERIFY(::chmod(QFile::encodeName(dir).constData(), 0755) == 0);
        QVERIFY(DirectoryDefaultsSuite::open(dir));
        QCOMPARE(modeOf(dir), 0700);
    }

    void unusableLocation() {
        QTemporaryDir tmp;
        QFile blocker(tmp.path() + QStringLiteral("/config"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The parent is a regular file: the directory can never be made.
        QVERIFY(!DirectoryDefaultsSuite::open(blocker.fileName() + QStringLiteral("/group.orrinvale.Velmora")));
        QVERIFY(!DirectoryDefaultsSuite::open(blocker.fileName()));
    }

    void writeIntoVanishedDirectoryIsNotAnnounced() {
        QTemporaryDir tmp;
        const QString dir = tmp.path() + QStringLiteral("/suite");
        auto suite = DirectoryDefaultsSuite::open(dir);
        QVERIFY(suite);
        auto notifier = std::make_unique<CountingNotifier>();
        CountingNotifier& n = *notifier;
        AppGroupStore store(std::move(suite), std::move(notifier));
        QVERIFY(QDir(dir).removeRecursively());
        store.save(guarding({"a"}));
        QVERIFY(n.posted.isEmpty());
        QVERIFY(store.load() == SharedState{});
    }

    void notifyingWithoutASessionBusIsHarmless() {
        // The harness points the session bus at a socket that does not exist.
        DBusChangeNotifier().post(AppGroupStore::changeNotificationName);
    }

    void keysCannotLeaveTheDirectory() {
        QTemporaryDir tmp;
        auto suite = DirectoryDefaultsSuite::open(tmp.path() + QStringLiteral("/suite"));
        QVERIFY(suite);
        for (const QString& key : {QStringLiteral("../escape"), QStringLiteral(".."), QStringLiteral("a/b"),
                                   QString()}) {
            QVERIFY2(!suite->setData("x", key), qPrintable(key));
            QVERIFY(!suite->dataForKey(key));
        }
        QVERIFY(!QFile::exists(tmp.path() + QStringLiteral("/escape")));
    }
};

QTEST_GUILESS_MAIN(TestAppGroupStore)
#include "test_app_group_store.moc"
