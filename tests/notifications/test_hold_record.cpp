// The banner hold's record on disk, against what another program or an unlucky disk can put in
// its way: it is never written or read through a link, never blocks on a FIFO, leaves a folder
// it did not make as it found it, and reports a write that did not happen.
#include "platform/linux/notifications/HoldRecord.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const HoldRecord ours{QStringLiteral("dunst"), false};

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

} // namespace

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
        QVERIFY(ours.save(path()));
        const std::optional<HoldRecord> loaded = HoldRecord::load(path());
        QVERIFY(loaded);
        QCOMPARE(loaded->kind, ours.kind);
        QCOMPARE(loaded->before, ours.before);
        QCOMPARE(QFile::permissions(path()) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        HoldRecord::remove(path());
        QVERIFY(!exists(path()));
        QVERIFY(!HoldRecord::load(path()));
    }

    // A link under the record's name: saving replaces the link, the file it pointed to keeps
    // its content; loading does not read through it and takes it away; removing it leaves the
    // file it pointed to.
    void aLinkIsNeverFollowed() {
        QVERIFY(QFile::link(other(), path()));
        QVERIFY(ours.save(path()));
        QVERIFY(!isLink(path()));
        QCOMPARE(readBytes(other()), QByteArray("the user's own words\n"));
        QVERIFY(HoldRecord::load(path()));

        QVERIFY(QFile::remove(path()));
        QVERIFY(writeBytes(other(), "{\"kind\": \"dunst\", \"before\": true}"));
        QVERIFY(QFile::link(other(), path()));
        QVERIFY(!HoldRecord::load(path()));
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
        QVERIFY(!HoldRecord::load(path()));
        QVERIFY(!exists(path()));
        QVERIFY(ours.save(path()));
        QVERIFY(HoldRecord::load(path()));
    }

    // A damaged record is no hold to put back, and goes.
    void aDamagedRecordGoes_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty, as a full disk leaves one") << QByteArray();
        QTest::newRow("cut short") << QByteArray("{\"kind\": \"dun");
        QTest::newRow("no value before") << QByteArray("{\"kind\": \"dunst\"}");
        QTest::newRow("no kind") << QByteArray("{\"before\": false}");
    }
    void aDamagedRecordGoes() {
        QFETCH(QByteArray, bytes);
        QVERIFY(writeBytes(path(), bytes));
        QVERIFY(!HoldRecord::load(path()));
        QVERIFY(!exists(path()));
    }

    // The folder is a link to someone else's folder: it keeps its mode.
    void aFolderNotOursKeepsItsMode() {
        const QString elsewhere = dir_.filePath(QStringLiteral("shared-folder"));
        QVERIFY(QDir().mkpath(elsewhere));
        QVERIFY(QFile::setPermissions(elsewhere, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                                     | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
        const QString linked = dir_.filePath(QStringLiteral("linked-state"));
        QVERIFY(QFile::link(elsewhere, linked));
        QVERIFY(ours.save(linked + QStringLiteral("/banner-hold.json")));
        QVERIFY(QFile::permissions(elsewhere) & QFile::ReadOther);
        QDir(elsewhere).removeRecursively();
        QFile::remove(linked);
    }

    // Nothing written is said so: a folder in the file's place, a folder that cannot be written.
    void aWriteThatDidNotHappenIsReported() {
        QVERIFY(QDir().mkpath(path()));
        QVERIFY(!ours.save(path()));
        QVERIFY(QDir().rmdir(path()));

        if (::geteuid() == 0)
            QSKIP("root writes into a read-only folder");
        const QString folder = dir_.filePath(QStringLiteral("state"));
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        QVERIFY(!ours.save(path()));
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestHoldRecord)
#include "test_hold_record.moc"
