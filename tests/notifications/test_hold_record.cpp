// The banner hold's record on disk, against what another program or an unlucky disk can put in
// its way: it is never written or read through a link, never blocks on a FIFO, leaves a folder
// it did not make as it found it, reports a write that did not happen, and trusts only a record
// it wrote itself.
#include "notifications/HoldRecord.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <QJsonObject>

#include <QScopeGuard>

#include <csignal>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const HoldRecord ours{QStringLiteral("dunst"), false, QStringLiteral("5f1c0aa1d4e3"), QStringLiteral(":1.7")};

bool save(const QString& path) { return HoldRecord::save(path, {ours}); }
bool loads(const QString& path) { return HoldRecord::load(path).records.size() == 1; }

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
bool isLink(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}
bool exists(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

}  // namespace

class TestHoldRecord : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString path() const { return dir_.filePath(QStringLiteral("state/banner-hold.json")); }
    QString other() const { return dir_.filePath(QStringLiteral("someone-elses-file")); }

private slots:
    void init() {
        QDir(dir_.filePath(QStringLiteral("state"))).removeRecursively();
        QFile::remove(other());
        QVERIFY(QDir().mkpath(dir_.filePath(QStringLiteral("state"))));
        QVERIFY(writeBytes(other(), "the user's own words\n"));
    }

    void savedAndLoaded() {
        const HoldRecord xfce{QStringLiteral("xfce4-notifyd"), QJsonObject{{"set", false}}, ours.session, QString()};
        QVERIFY(HoldRecord::save(path(), {xfce, ours}));
        const HoldRecord::Found loaded = HoldRecord::load(path());
        QVERIFY(!loaded.untrusted);
        QCOMPARE(loaded.records.size(), 2);
        QCOMPARE(loaded.records[0].kind, xfce.kind);
        QCOMPARE(loaded.records[0].before, xfce.before);
        QCOMPARE(loaded.records[0].server, QString());
        QCOMPARE(loaded.records[1].kind, ours.kind);
        QCOMPARE(loaded.records[1].before, ours.before);
        QCOMPARE(loaded.records[1].session, ours.session);
        QCOMPARE(loaded.records[1].server, ours.server);
        QCOMPARE(QFile::permissions(path()) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        HoldRecord::remove(path());
        QVERIFY(!exists(path()));
        QVERIFY(HoldRecord::load(path()).records.isEmpty());
        QVERIFY(!HoldRecord::load(path()).untrusted);  // nothing there is nothing to distrust

        // No records left: no file.
        QVERIFY(save(path()));
        QVERIFY(HoldRecord::save(path(), {}));
        QVERIFY(!exists(path()));
    }

    // A link under the record's name: saving replaces the link, the file it pointed to keeps
    // its content; loading does not read through it and takes it away; removing it leaves the
    // file it pointed to.
    void aLinkIsNeverFollowed() {
        QVERIFY(QFile::link(other(), path()));
        QVERIFY(save(path()));
        QVERIFY(!isLink(path()));
        QCOMPARE(readBytes(other()), QByteArray("the user's own words\n"));
        QVERIFY(loads(path()));

        QVERIFY(QFile::remove(path()));
        QVERIFY(writeBytes(other(), "{\"kind\": \"dunst\", \"before\": true}"));
        QVERIFY(QFile::link(other(), path()));
        QVERIFY(HoldRecord::load(path()).records.isEmpty());
        QVERIFY(!exists(path()));
        QVERIFY(exists(other()));

        QVERIFY(QFile::link(other(), path()));
        HoldRecord::remove(path());
        QVERIFY(!exists(path()));
        QCOMPARE(readBytes(other()), QByteArray("{\"kind\": \"dunst\", \"before\": true}"));
    }

    // A FIFO under the name: loading does not wait for a writer; it goes.
    void aFifoIsNotWaitedOn() {
        QCOMPARE(::mkfifo(QFile::encodeName(path()).constData(), 0600), 0);
        QVERIFY(HoldRecord::load(path()).records.isEmpty());
        QVERIFY(!exists(path()));
        QVERIFY(save(path()));
        QVERIFY(loads(path()));
    }

    // A damaged record, or one not written by us, is no hold to put back: it is said to be
    // untrusted, and goes.
    void aRecordNotOursGoes_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty, as a full disk leaves one") << QByteArray();
        QTest::newRow("cut short") << QByteArray("{\"holds\": [{\"kind\": \"dun");
        QTest::newRow("no value before") << QByteArray("{\"holds\": [{\"kind\": \"dunst\", \"session\": \"5f1c\"}]}");
        QTest::newRow("no kind") << QByteArray("{\"holds\": [{\"before\": false, \"session\": \"5f1c\"}]}");
        QTest::newRow("no session: written by hand")
            << QByteArray("{\"holds\": [{\"kind\": \"dunst\", \"before\": true}]}");
        QTest::newRow("one whole, one without a session")
            << QByteArray("{\"holds\": [{\"kind\": \"dunst\", \"before\": false, \"session\": \"5f1c\"}, "
                          "{\"kind\": \"xfce4-notifyd\", \"before\": {\"set\": true, \"value\": true}}]}");
        QTest::newRow("the form of earlier versions") << QByteArray("{\"kind\":\"dunst\",\"before\":true}");
    }
    void aRecordNotOursGoes() {
        QFETCH(QByteArray, bytes);
        QVERIFY(writeBytes(path(), bytes));
        const HoldRecord::Found found = HoldRecord::load(path());
        QVERIFY(found.untrusted);
        QVERIFY(found.records.isEmpty());
        QVERIFY(!exists(path()));
    }

    // Another user's file under the name (root's, in a folder the user shares with it) is not ours.
    void anotherUsersRecordGoes() {
        if (::geteuid() != 0)
            QSKIP("only root can give a file to another user");
        QVERIFY(save(path()));
        QCOMPARE(::chown(QFile::encodeName(path()).constData(), 65534, 65534), 0);
        QVERIFY(HoldRecord::load(path()).records.isEmpty());
        QVERIFY(!exists(path()));
    }

    // A record stands while what it changed still exists: a settings store's always, a pause in
    // the server's process only in that very process.
    void whetherARecordStillStands_data() {
        QTest::addColumn<bool>("livesInDaemon");
        QTest::addColumn<QString>("busId");
        QTest::addColumn<QString>("serverOwner");  // the running server of the record's kind
        QTest::addColumn<bool>("stands");
        QTest::newRow("the same server") << true << ours.session << ours.server << true;
        QTest::newRow("the server started again") << true << ours.session << ":1.9" << false;
        QTest::newRow("no such server running") << true << ours.session << "" << false;
        QTest::newRow("another session") << true << "77aa" << ours.server << false;
        QTest::newRow("the bus's id unknown") << true << "" << ours.server << false;
        QTest::newRow("a settings store, another session") << false << "77aa"
                                                           << "" << true;
    }
    void whetherARecordStillStands() {
        QFETCH(bool, livesInDaemon);
        QFETCH(QString, busId);
        QFETCH(QString, serverOwner);
        QFETCH(bool, stands);
        QCOMPARE(recordStillStands(ours, livesInDaemon, busId, serverOwner), stands);
    }

    // The folder is a link to someone else's folder: it keeps its mode.
    void aFolderNotOursKeepsItsMode() {
        const QString elsewhere = dir_.filePath(QStringLiteral("shared-folder"));
        QVERIFY(QDir().mkpath(elsewhere));
        QVERIFY(QFile::setPermissions(elsewhere, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                     | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                                                     | QFile::ExeOther));
        const QString linked = dir_.filePath(QStringLiteral("linked-state"));
        QVERIFY(QFile::link(elsewhere, linked));
        QVERIFY(save(linked + QStringLiteral("/banner-hold.json")));
        QVERIFY(QFile::permissions(elsewhere) & QFile::ReadOther);
        QDir(elsewhere).removeRecursively();
        QFile::remove(linked);
    }

    // The disk fills as the bytes go out: that is said, and nothing is left, not even an empty
    // file; once there is room again the record is written. A file size limit fails the write as
    // a full disk does; as root, a real full file system too (a 64 KiB tmpfs in a mount namespace
    // of this test's own).
    void aFullDiskLeavesNothing_data() {
        QTest::addColumn<bool>("realFileSystem");
        QTest::newRow("a file size limit") << false;
        QTest::newRow("a full tmpfs") << true;
    }
    void aFullDiskLeavesNothing() {
        QFETCH(bool, realFileSystem);
        const QString folder = dir_.filePath(QStringLiteral("state"));
        const QString filler = dir_.filePath(QStringLiteral("state/filler"));
        bool saved = true;
        if (realFileSystem) {
            if (::geteuid() != 0)
                QSKIP("only root can mount a file system");
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                QSKIP("no mount namespace here");
            QCOMPARE(::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=64k,mode=0700"), 0);
            const auto unmount =
                qScopeGuard([&folder] { ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH); });
            {
                QFile fill(filler);
                QVERIFY(fill.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
                const QByteArray page(4096, 'x');
                while (fill.write(page) > 0) {
                }
            }
            saved = save(path());
            QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList{"filler"});
            QVERIFY(QFile::remove(filler));
            QVERIFY(save(path()));
            QVERIFY(loads(path()));
        } else {
            struct rlimit was {};
            QCOMPARE(::getrlimit(RLIMIT_FSIZE, &was), 0);
            const auto ignored = std::signal(SIGXFSZ, SIG_IGN);
            struct rlimit none = was;
            none.rlim_cur = 0;
            QCOMPARE(::setrlimit(RLIMIT_FSIZE, &none), 0);
            saved = save(path());
            ::setrlimit(RLIMIT_FSIZE, &was);
            std::signal(SIGXFSZ, ignored);
            QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        }
        QVERIFY(!saved);
    }

    // Nothing written is said so: a folder in the file's place, a folder that cannot be written.
    void aWriteThatDidNotHappenIsReported() {
        QVERIFY(QDir().mkpath(path()));
        QVERIFY(!save(path()));
        QVERIFY(QDir().rmdir(path()));

        if (::geteuid() == 0)
            QSKIP("root writes into a read-only folder");
        const QString folder = dir_.filePath(QStringLiteral("state"));
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        QVERIFY(!save(path()));
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestHoldRecord)
#include "test_hold_record.moc"
