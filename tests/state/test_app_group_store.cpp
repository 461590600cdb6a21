#include "FakeDefaultsSuite.h"
#include "files/DirectoryDefaultsSuite.h"
#include "session/DBusChangeNotifier.h"
#include "state/AppGroupStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

// Qt Test needs both types registered as metatypes before they can be data columns and be fetched
// with QFETCH.
Q_DECLARE_METATYPE(SharedState)
Q_DECLARE_METATYPE(std::optional<QByteArray>)

namespace {

const QString current = AppGroupStore::stateKey;
const QString legacy = AppGroupStore::legacyStateKey;

// Turns the Guard on for the given ids and leaves the other fields at their defaults.
SharedState guarding(QStringList ids) {
    SharedState r;
    r.guardEnabled = true;
    r.guardedBundleIDs = std::move(ids);
    return r;
}

// Gives the permission bits alone, without the file type, or -1 when the path cannot be examined,
// which no expected mode equals.
int modeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

}  // namespace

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
        QTest::newRow("legacy only is migrated") << none << std::optional(legacyJson) << false << legacyRecord
                                                 << std::optional(encodeSharedState(legacyRecord)) << none << 1;
        QTest::newRow("bad current, good legacy")
            << std::optional(garbage) << std::optional(legacyJson) << false << legacyRecord
            << std::optional(encodeSharedState(legacyRecord)) << none << 1;
        QTest::newRow("bad current alone stays")
            << std::optional(garbage) << none << false << SharedState{} << std::optional(garbage) << none << 0;
        QTest::newRow("both valid: current wins, legacy untouched")
            << std::optional(currentJson) << std::optional(legacyJson) << false << guarding({"org.example.Chat"})
            << std::optional(currentJson) << std::optional(legacyJson) << 0;
        QTest::newRow("bad legacy alone stays") << none << std::optional(QByteArray("[1]")) << false << SharedState{}
                                                << none << std::optional(QByteArray("[1]")) << 0;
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
        QCOMPARE(s.read(current), currentAfter);
        QCOMPARE(s.read(legacy), legacyAfter);
        QCOMPARE(n.posted.size(), notifications);
        if (notifications)
            QCOMPARE(n.posted.first(), QStringLiteral("com.orrinvale.Velmora.stateChanged"));

        // A second load reads what the first left and never writes again.
        const int writes = s.writes;
        QVERIFY(store.load() == expected);
        QCOMPARE(s.writes, writes);
        QCOMPARE(n.posted.size(), notifications);
    }

    // A save writes and announces once; saving what is stored already does neither, however
    // often it is asked for.
    void aSaveWritesOnlyWhatChanges() {
        auto suite = std::make_unique<FakeDefaultsSuite>();
        auto notifier = std::make_unique<CountingNotifier>();
        FakeDefaultsSuite& s = *suite;
        CountingNotifier& n = *notifier;
        AppGroupStore store(std::move(suite), std::move(notifier));

        const SharedState r = guarding({"a"});
        for (int i = 0; i < 500; ++i)
            store.save(r);
        // 500 saves of an equal record come to one write and one notification.
        QCOMPARE(s.writes, 1);
        QCOMPARE(n.posted.size(), 1);
        QCOMPARE(s.values.value(current), encodeSharedState(r));
        // A different record is written again, which takes both counts from 1 to 2.
        store.save(guarding({"b"}));
        QCOMPARE(s.writes, 2);
        QCOMPARE(n.posted.size(), 2);

        // From here writes fail, so a changed record must leave the notification count at 2.
        s.failWrites = true;
        store.save(guarding({"c"}));
        QCOMPARE(n.posted.size(), 2);  // nothing written, nothing announced
    }

    // Announcing writes nothing. While a write of the record is under way the announcement
    // waits for it, and however many are asked for meanwhile, it is heard once, after the write's.
    void anAnnouncementWritesNothingAndFollowsTheWriteUnderWay() {
        // Every write ends when the test says so.
        struct DeferredSuite : FakeDefaultsSuite {
            QList<std::function<void()>> ends;
            void writeThen(const QByteArray& data, const QString& key, std::function<void(bool)> done) override {
                const bool written = write(data, key);
                ends.append([done = std::move(done), written] { done(written); });
            }
        };
        auto suite = std::make_unique<DeferredSuite>();
        auto notifier = std::make_unique<CountingNotifier>();
        DeferredSuite& s = *suite;
        CountingNotifier& n = *notifier;
        AppGroupStore store(std::move(suite), std::move(notifier));

        store.announce();
        QCOMPARE(n.posted, QStringList{AppGroupStore::changeNotificationName});
        QCOMPARE(s.writes, 0);

        store.save(guarding({"a"}));
        store.announce();
        store.announce();
        QCOMPARE(n.posted.size(), 1);  // the write has not ended
        s.ends.takeFirst()();
        QCOMPARE(n.posted.size(), 3);  // the write's, then the one announcement
        QCOMPARE(s.writes, 1);

        store.announce();
        QCOMPARE(n.posted.size(), 4);  // nothing under way: at once
    }

    // The store never writes a record larger than it reads back: the record stays as it was.
    void aRecordTooLargeToReadIsNeverWritten() {
        auto suite = std::make_unique<FakeDefaultsSuite>();
        FakeDefaultsSuite& s = *suite;
        const SharedState small = guarding({"a"});
        // The limit is exactly the encoded size of the small record, so this also shows that a
        // record of just the maximum size still fits.
        s.maxBytes = encodeSharedState(small).size();
        AppGroupStore store(std::move(suite), std::make_unique<CountingNotifier>());
        store.save(small);
        const SharedState larger = guarding({"a", "b"});
        QVERIFY(store.fits(small));
        QVERIFY(!store.fits(larger));
        store.save(larger);
        // Only the first save reached the suite; the larger record was turned away before any
        // write.
        QCOMPARE(s.writes, 1);
        QVERIFY(store.load() == small);
    }

    // Where the settings live: XDG_CONFIG_HOME, else ~/.config; a relative value of either is
    // ignored, and without a usable home there is no place at all.
    void userSuiteDirectory_data() {
        QTest::addColumn<QString>("xdgConfigHome");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("expected");
        QTest::newRow("XDG_CONFIG_HOME") << "/x/config"
                                         << "/home/u"
                                         << "/x/config/S";
        QTest::newRow("home") << ""
                              << "/home/u"
                              << "/home/u/.config/S";
        QTest::newRow("relative XDG_CONFIG_HOME") << "rel/config"
                                                  << "/home/u"
                                                  << "/home/u/.config/S";
        QTest::newRow("relative XDG_CONFIG_HOME, no home") << "rel/config"
                                                           << ""
                                                           << "";
        QTest::newRow("no home") << ""
                                 << ""
                                 << "";
        QTest::newRow("relative home") << ""
                                       << "u"
                                       << "";
        QTest::newRow("dot home") << "./"
                                  << "."
                                  << "";
    }
    void userSuiteDirectory() {
        QFETCH(QString, xdgConfigHome);
        QFETCH(QString, home);
        QFETCH(QString, expected);
        QCOMPARE(DirectoryDefaultsSuite::userSuiteDirectory(QStringLiteral("S"), xdgConfigHome, home), expected);
    }

    // Without a place for the settings the store runs on defaults and says it cannot save.
    void noPlaceForTheSettings() {
        // No suite, no notifier and no location: the store must accept all three missing and still
        // answer problem().
        AppGroupStore store(nullptr, nullptr, QString());
        QVERIFY(store.problem().cannotWrite);
        QVERIFY(store.problem().location.isEmpty());
    }

    // Temporaries that a killed write left behind go when the suite opens; a young one may be
    // another process's write in progress, and nothing else is touched.
    void staleTemporariesAreRemoved() {
        QTemporaryDir tmp;
        const QString dir = tmp.path() + QStringLiteral("/suite");
        QVERIFY(DirectoryDefaultsSuite::open(dir));
        const auto make = [&](const QString& name, bool old) {
            QFile f(dir + QLatin1Char('/') + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("x");
            f.flush();
            if (old)
                QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        };
        make(QStringLiteral(".velmora.sharedState.Ab3xY9"), true);
        make(QStringLiteral(".velmora.sharedState.unreadable.Qw12er"), true);
        make(QStringLiteral(".velmora.sharedState.zZ9zZ9"), false);   // being written now
        make(QStringLiteral(".velmora.sharedState.toolong1"), true);  // not ours
        make(QStringLiteral("velmora.sharedState"), true);
        QVERIFY(DirectoryDefaultsSuite::open(dir));
        QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 (QStringList{".velmora.sharedState.toolong1", ".velmora.sharedState.zZ9zZ9", "velmora.sharedState"}));
    }

    void suiteThatCannotBeOpened() {
        auto notifier = std::make_unique<CountingNotifier>();
        CountingNotifier& n = *notifier;
        // Without a suite, save has nowhere to write and load gives the defaults; neither may fail
        // or announce anything.
        AppGroupStore store(nullptr, std::move(notifier));
        store.save(guarding({"a"}));
        QVERIFY(store.load() == SharedState{});
        QVERIFY(n.posted.isEmpty());
    }

    void directorySuiteStoresExactBytesPrivately() {
        QTemporaryDir tmp;
        const QString dir = tmp.path() + QStringLiteral("/config/group.orrinvale.Velmora");
        // Neither the folder nor its parent "config" exists yet, so opening has to create both.
        auto suite = DirectoryDefaultsSuite::open(dir);
        QVERIFY(suite);
        QCOMPARE(modeOf(dir), 0700);

        auto notifier = std::make_unique<CountingNotifier>();
        CountingNotifier& n = *notifier;
        AppGroupStore store(std::move(suite), std::move(notifier));
        // The non-ASCII id shows that the text survives encoding, the file and decoding unchanged.
        const SharedState r = guarding({QString::fromUtf8("org.exämple.Mail"), QStringLiteral("b")});
        store.save(r);

        // Read directly rather than through the store, to check the bytes that are really on disk.
        QFile file(dir + QLatin1Char('/') + current);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), encodeSharedState(r));
        QCOMPARE(modeOf(file.fileName()), 0600);
        QCOMPARE(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{current});  // no temporary left behind
        QCOMPARE(n.posted.size(), 1);
        QVERIFY(store.load() == r);
    }

    // Writes on the worker thread: the caller never waits for the disk, yet every load sees the
    // newest record, the change is announced only once it is on disk, and nothing asked for is
    // lost when the store goes.
    void backgroundWritesKeepTheRecordAndItsAnnouncement() {
        QTemporaryDir tmp;
        const QString dir = tmp.path() + QStringLiteral("/suite");
        auto suite = DirectoryDefaultsSuite::open(dir);
        QVERIFY(suite);
        // Switched on while the test still holds the suite; after the move only the store can
        // reach it.
        suite->writeInBackground();
        auto notifier = std::make_unique<CountingNotifier>();
        CountingNotifier& n = *notifier;
        auto store = std::make_unique<AppGroupStore>(std::move(suite), std::move(notifier));
        // Reads the file itself, because load() may answer with a record that is still waiting to
        // be written.
        const auto onDisk = [&dir] {
            QFile file(dir + QLatin1Char('/') + current);
            return file.open(QIODevice::ReadOnly) ? decodeSharedState(file.readAll()) : std::nullopt;
        };

        store->save(guarding({"a"}));
        QVERIFY(store->load() == guarding({"a"}));
        // Still 0 even if the worker has already finished: the event loop has not run since the
        // save, and QTRY_COMPARE below runs it.
        QCOMPARE(n.posted.size(), 0);  // told from the event loop, after the sync
        QTRY_COMPARE(n.posted.size(), 1);
        QVERIFY(onDisk() == guarding({"a"}));

        // A burst: each load sees the last save, the disk ends with it, every save is answered.
        for (int i = 0; i < 50; ++i) {
            store->save(guarding({QStringLiteral("app%1").arg(i)}));
            QVERIFY(store->load() == guarding({QStringLiteral("app%1").arg(i)}));
        }
        // One notification from the first save and 50 from the burst make 51, so writes may not be
        // merged at the cost of an announcement.
        QTRY_COMPARE(n.posted.size(), 51);
        // The loop counts from 0 to 49, so "app49" is the last record saved.
        QVERIFY(onDisk() == guarding({"app49"}));
        QVERIFY(!store->problem().cannotWrite);

        // Saved, then the store goes at once (the program quitting): written and announced.
        store->save(guarding({"last"}));
        // A flag lives under its own key, in its own file, so two writes are pending when the
        // store goes.
        store->saveFlag(AppGroupStore::hideGuardedBannersKey, false);
        // A local counter, because n refers to the notifier, which no longer exists after the
        // reset.
        int announcedAtTheEnd = 0;
        n.onPost = [&announcedAtTheEnd] { ++announcedAtTheEnd; };  // the notifier goes with the store
        store.reset();
        // Checked without waiting: destroying the store must finish the pending writes before it
        // returns.
        QVERIFY(onDisk() == guarding({"last"}));
        // One for the record and one for the flag, both posted during destruction although the
        // event loop never ran.
        QCOMPARE(announcedAtTheEnd, 2);
        QCOMPARE(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
                 (QStringList{AppGroupStore::hideGuardedBannersKey, current}));  // no temporary left
    }

    void backgroundWriteThatFailsIsTold() {
        QTemporaryDir tmp;
        const QString dir = tmp.path() + QStringLiteral("/suite");
        auto suite = DirectoryDefaultsSuite::open(dir);
        QVERIFY(suite);
        suite->writeInBackground();
        AppGroupStore store(std::move(suite), std::make_unique<CountingNotifier>());
        // Removed after opening, so the suite is valid but its later write has nowhere to go.
        QVERIFY(QDir(dir).removeRecursively());  // even root cannot write there now
        store.save(guarding({"a"}));
        // The failure happens on the worker thread and reaches the store later, so the test waits
        // for it.
        QTRY_VERIFY(store.problem().cannotWrite);
        // After the failure the store must stop answering with the unsaved record and fall back to
        // what is stored.
        QVERIFY(store.load() == SharedState{});  // what the disk holds: nothing
    }

    void directorySuiteTightensAnExistingFolder() {
        QTemporaryDir tmp;
        const QString dir = tmp.path() + QStringLiteral("/suite");
        QVERIFY(QDir().mkpath(dir));
        // A folder that others may read and enter, as one made outside the suite could be; opening
        // must reduce 0755 to 0700.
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
        // The path exists but is itself a regular file, which is refused as well.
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
        // No waiting is needed: writeInBackground() was not called, so the write has already
        // failed when save returns.
        QVERIFY(n.posted.isEmpty());
        QVERIFY(store.load() == SharedState{});
    }

    void notifyingWithoutASessionBusIsHarmless() {
        // The harness points the session bus at a socket that does not exist.
        DBusChangeNotifier().post(AppGroupStore::changeNotificationName);
    }

    // What could not be read is never destroyed: a copy is kept beside the record (once, private)
    // before a write replaces it, and the store says where. Special files are refused without
    // blocking or growing memory.
    void unreadableRecordIsKeptBeforeItIsReplaced_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("withLegacy");
        for (bool withLegacy : {false, true}) {
            const char* suffix = withLegacy ? " beside a legacy record" : "";
            for (const char* kind : {"not json", "wrong type", "utf-16", "fifo", "link to /dev/zero", "too large"})
                QTest::newRow(qPrintable(QString::fromLatin1(kind) + QString::fromLatin1(suffix)))
                    << QString::fromLatin1(kind) << withLegacy;
        }
    }
    void unreadableRecordIsKeptBeforeItIsReplaced() {
        QFETCH(QString, kind);
        QFETCH(bool, withLegacy);
        QTemporaryDir tmp;
        const QString dir = tmp.path() + QStringLiteral("/suite");
        QVERIFY(QDir().mkpath(dir));
        const QString record = dir + QLatin1Char('/') + current;
        const QByteArray native = QFile::encodeName(record);
        QByteArray bytes;
        if (kind == u"not json")
            bytes = "{\"guardEnabled\":tru";
        else if (kind == u"wrong type")
            bytes = R"({"guardEnabled":true,"guardedBundleIDs":["org.example.Mail"],"launchAtLogin":1})";
        else if (kind == u"utf-16")
            bytes = QByteArray("\xff\xfe") + QByteArray(reinterpret_cast<const char*>(u"{\"guardEnabled\":true}"), 42);
        else if (kind == u"too large")
            bytes = "{\"guardEnabled\":true" + QByteArray(DirectoryDefaultsSuite::maxValueBytes, ' ') + "}";
        if (kind == u"fifo")
            QCOMPARE(::mkfifo(native.constData(), 0600), 0);
        else if (kind == u"link to /dev/zero")
            QCOMPARE(::symlink("/dev/zero", native.constData()), 0);
        else {
            QFile f(record);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        const SharedState legacyRecord = guarding({"com.example.mail"});
        if (withLegacy) {
            QFile f(dir + QLatin1Char('/') + legacy);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(R"({"enabled":true,"blockedBundleIDs":["com.example.mail"]})");
        }

        AppGroupStore store(DirectoryDefaultsSuite::open(dir), std::make_unique<CountingNotifier>());
        QVERIFY(store.load() == (withLegacy ? legacyRecord : SharedState{}));
        QVERIFY(store.problem().unreadable);
        QVERIFY(store.problem().keptCopy);
        const QString copy = *store.problem().keptCopy;
        QCOMPARE(copy, record + QStringLiteral(".unreadable"));

        store.save(guarding({"org.example.New"}));
        store.save(store.load());  // the record reads now: no second copy
        QVERIFY(store.load() == guarding({"org.example.New"}));
        const QStringList names =
            QDir(dir).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
        QCOMPARE(names.filter(QStringLiteral(".unreadable")), QStringList{current + QStringLiteral(".unreadable")});

        struct stat kept {};
        QCOMPARE(::lstat(QFile::encodeName(copy).constData(), &kept), 0);
        if (kind == u"fifo") {
            QVERIFY(S_ISFIFO(kept.st_mode));
        } else if (kind == u"link to /dev/zero") {
            QVERIFY(S_ISLNK(kept.st_mode));
        } else {
            QCOMPARE(int(kept.st_mode & 0777), 0600);
            QFile f(copy);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), bytes);
        }
    }

    // A copy that cannot be kept means no write: the unreadable bytes stay, and the store says
    // it cannot save.
    void unreadableBytesThatCannotBeKeptAreNotOverwritten() {
        auto suite = std::make_unique<FakeDefaultsSuite>();
        FakeDefaultsSuite& s = *suite;
        s.values.insert(current, "not json");
        // Makes keeping a copy fail while ordinary writes still work, so only the missing copy can
        // hold back the save.
        s.failKeeping = true;
        AppGroupStore store(std::move(suite), std::make_unique<CountingNotifier>());
        // No load comes first: the store has to notice the unreadable bytes before overwriting
        // them, without the caller's help.
        store.save(guarding({"a"}));
        QCOMPARE(s.values.value(current), QByteArray("not json"));
        QVERIFY(store.problem().unreadable);
        QVERIFY(!store.problem().keptCopy);
        QVERIFY(store.problem().cannotWrite);
    }

    void folderThatCannotBeWrittenIsToldAtOnceAndKeepsTheRecord() {
        QTemporaryDir tmp;
        const QString dir = tmp.path() + QStringLiteral("/suite");
        // A short-lived store leaves a valid record behind while the folder is still writable;
        // with no background writing it is on disk when this line ends.
        AppGroupStore(DirectoryDefaultsSuite::open(dir), nullptr).save(guarding({"kept"}));
        // 0500 lets the owner list and enter the folder but not create files in it. The mode is
        // put back at the end so the temporary folder can be removed.
        QVERIFY(::chmod(QFile::encodeName(dir).constData(), 0500) == 0);
        // Root is not bound by the permission bits, so the write would succeed and the checks
        // below would not hold.
        if (::geteuid() == 0)
            QSKIP("root writes into a read-only folder");
        AppGroupStore store(DirectoryDefaultsSuite::open(dir), std::make_unique<CountingNotifier>());
        // Known from opening alone, before any save has been tried.
        QVERIFY(store.problem().cannotWrite);
        QCOMPARE(store.problem().location, dir);
        QVERIFY(store.load() == guarding({"kept"}));
        store.save(guarding({"lost"}));
        // The refused record must not linger in memory: load still gives what the disk holds.
        QVERIFY(store.load() == guarding({"kept"}));
        ::chmod(QFile::encodeName(dir).constData(), 0700);
    }

    void cannotWriteFollowsTheWrites() {
        auto suite = std::make_unique<FakeDefaultsSuite>();
        FakeDefaultsSuite& s = *suite;
        AppGroupStore store(std::move(suite), nullptr);
        int changes = 0;
        QObject::connect(&store, &AppGroupStore::problemChanged, [&] { ++changes; });
        QVERIFY(!store.problem().cannotWrite);
        s.failWrites = true;
        store.save(guarding({"a"}));
        QVERIFY(store.problem().cannotWrite);
        s.failWrites = false;
        store.save(guarding({"a"}));
        QVERIFY(!store.problem().cannotWrite);
        QCOMPARE(changes, 2);

        // A suite that could not be opened at all: nothing can be saved, and that is said.
        QVERIFY(AppGroupStore(nullptr, nullptr, QStringLiteral("/nowhere")).problem().cannotWrite);
    }

    void keysCannotLeaveTheDirectory() {
        QTemporaryDir tmp;
        auto suite = DirectoryDefaultsSuite::open(tmp.path() + QStringLiteral("/suite"));
        QVERIFY(suite);
        for (const QString& key :
             {QStringLiteral("../escape"), QStringLiteral(".."), QStringLiteral("a/b"), QString()}) {
            QVERIFY2(!suite->write("x", key), qPrintable(key));
            QVERIFY(!suite->read(key));
        }
        QVERIFY(!QFile::exists(tmp.path() + QStringLiteral("/escape")));
    }
};

// Needs no display, yet still provides the event loop that background results and the QTRY checks
// depend on.
QTEST_GUILESS_MAIN(TestAppGroupStore)
#include "test_app_group_store.moc"
