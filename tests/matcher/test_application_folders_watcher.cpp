// The folder watcher tells of every way an entry can arrive or change, including a file that was
// created first and written later, which leaves the folder itself unchanged.
#include "files/ApplicationFoldersWatcher.h"
#include "files/LinuxApplicationFolders.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

const QByteArray entry = "[Desktop Entry]\nType=Application\nName=Fresh\nExec=fresh\n";

// True only if every byte was accepted. The file closes on return, so by then the data has been
// handed to the system. Returning a bool lets QVERIFY at the call end the test itself, not just
// this helper.
bool write(const QString& path, const QByteArray& bytes, QIODevice::OpenMode mode = QIODevice::WriteOnly) {
    QFile file(path);
    return file.open(mode) && file.write(bytes) == bytes.size();
}

}  // namespace

class TestApplicationFoldersWatcher : public QObject {
    Q_OBJECT
private slots:
    void init() {
        QVERIFY(tmp_.isValid());
        apps_ = tmp_.path() + QStringLiteral("/data/applications");
        // tmp_ is shared by all tests and rows, so entries left by the previous one must go before
        // a new watcher looks.
        QVERIFY(QDir(apps_).removeRecursively());
        QVERIFY(QDir().mkpath(apps_));
        QVERIFY(QDir().mkpath(tmp_.path() + QStringLiteral("/none")));
        // Set before a test builds its LinuxApplicationFolders. Both variables point into the
        // temporary folder, so packages installed on the real machine can't add signals to the
        // counts.
        qputenv("XDG_DATA_HOME", QFile::encodeName(tmp_.path() + QStringLiteral("/data")));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(tmp_.path() + QStringLiteral("/none")));
    }

    void entryChangesAreSeen_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("created, then written in place after the settle") << "in place";
        QTest::newRow("written elsewhere, renamed into the folder") << "renamed";
        QTest::newRow("rewritten through an existing file") << "rewritten";
        QTest::newRow("a new subfolder, then an entry in it") << "subfolder";
    }
    void entryChangesAreSeen() {
        QFETCH(QString, how);
        const QString target = apps_ + QStringLiteral("/org.example.Fresh.desktop");
        // The old file must exist before the watcher does; otherwise its creation would be counted
        // as a change too.
        if (how == u"rewritten")
            QVERIFY(write(target, "[Desktop Entry]\nType=Application\nName=Old\nExec=old\n"));
        LinuxApplicationFolders folders;
        ApplicationFoldersWatcher watcher(folders);
        QSignalSpy changed(&watcher, &ApplicationFoldersWatcher::changed);

        if (how == u"in place") {
            // A slow copy: the empty file is there, and told of, long before its bytes.
            QFile slow(target);
            QVERIFY(slow.open(QIODevice::WriteOnly));
            // Waiting for the first signal here separates the two steps. Without it the creation
            // and the write could merge into one burst, and the second count would never be
            // reached.
            QTRY_COMPARE(changed.size(), 1);
            QVERIFY(slow.write(entry) == entry.size());
            slow.close();
            // Writing into an existing file doesn't alter the folder's listing, so this second
            // signal has to come from watching the file itself.
            QTRY_COMPARE(changed.size(), 2);
        } else if (how == u"renamed") {
            // The staging file lies outside the applications folder, so writing it is no change
            // there. It is in the same temporary folder, so the rename is one step and the entry
            // arrives complete.
            const QString staging = tmp_.path() + QStringLiteral("/staging.desktop");
            QVERIFY(write(staging, entry));
            QCOMPARE(std::rename(QFile::encodeName(staging).constData(), QFile::encodeName(target).constData()), 0);
            QTRY_COMPARE(changed.size(), 1);
        } else if (how == u"rewritten") {
            // Truncating and writing are two changes to the file, yet they must be told as one.
            QVERIFY(write(target, entry, QIODevice::WriteOnly | QIODevice::Truncate));
            QTRY_COMPARE(changed.size(), 1);
        } else {
            QVERIFY(QDir().mkpath(apps_ + QStringLiteral("/sub")));
            QTRY_COMPARE(changed.size(), 1);
            // The entry may be written only once the new subfolder is watched, so that its arrival
            // is seen through that watch and counted separately.
            QTRY_VERIFY(watcher.watchedPaths().contains(apps_ + QStringLiteral("/sub")));
            QVERIFY(write(apps_ + QStringLiteral("/sub/inner.desktop"), entry));
            QTRY_COMPARE(changed.size(), 2);
        }
    }

    // A package installs many entries at once: one signal for the burst.
    void burstIsOneChange() {
        LinuxApplicationFolders folders;
        ApplicationFoldersWatcher watcher(folders);
        QSignalSpy changed(&watcher, &ApplicationFoldersWatcher::changed);
        // The loop never returns to the event loop, so the notifications for all fifty files are
        // still waiting when QTRY_COMPARE starts to process them.
        for (int i = 0; i < 50; ++i)
            QVERIFY(write(apps_ + QStringLiteral("/app%1.desktop").arg(i), entry));
        QTRY_COMPARE(changed.size(), 1);
    }

    // The first ~/.local/share/applications appears while the program runs.
    void applicationFolderAppearing() {
        // Only the applications folder goes; its parent, data, stays, so the watcher starts with
        // an existing parent and a missing child.
        QVERIFY(QDir(apps_).removeRecursively());
        LinuxApplicationFolders folders;
        ApplicationFoldersWatcher watcher(folders);
        QSignalSpy changed(&watcher, &ApplicationFoldersWatcher::changed);
        QVERIFY(QDir().mkpath(apps_));
        QTRY_COMPARE(changed.size(), 1);
        // Checked without waiting: by the time the signal is out, the new folder must already be
        // watched, or the entry written next could be missed.
        QVERIFY(watcher.watchedPaths().contains(apps_));
        QVERIFY(write(apps_ + QStringLiteral("/org.example.Fresh.desktop"), entry));
        QTRY_COMPARE(changed.size(), 2);
    }

private:
    QTemporaryDir tmp_;
    QString apps_;
};

QTEST_GUILESS_MAIN(TestApplicationFoldersWatcher)
#include "test_application_folders_watcher.moc"
