#include "desktopfile/InstalledApplications.h"
#include "files/ApplicationFoldersWatcher.h"
#include "files/BackgroundApplicationScan.h"
#include "files/EarlyApplicationScan.h"
#include "files/LinuxApplicationFolders.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>

#include <unistd.h>

namespace {

DesktopAppInfo infoWithId(const QString& id) {
    DesktopAppInfo info;
    info.id = id;
    return info;
}

}  // namespace

// Application folders as an attacker (or an unlucky user) may leave them, and a scan that must
// never stand between a new window and its hide.
class TestFolderScan : public QObject {
    Q_OBJECT
private slots:
    // `ln -s . loop` a few times: each real folder is read once, however many paths lead to it.
    void linksThatLoopAreReadOnce() {
        QTemporaryDir tmp;
        const QString apps = tmp.path() + QStringLiteral("/data/applications");
        QVERIFY(QDir().mkpath(apps));
        QVERIFY(QDir().mkpath(tmp.path() + QStringLiteral("/none")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(tmp.path() + QStringLiteral("/data")));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(tmp.path() + QStringLiteral("/none")));
        constexpr int entries = 50;
        for (int i = 0; i < entries; ++i) {
            QFile f(apps + QStringLiteral("/app%1.desktop").arg(i));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[Desktop Entry]\nType=Application\nName=App\nExec=app" + QByteArray::number(i) + "\n");
        }
        for (int i = 0; i < 8; ++i)
            QCOMPARE(::symlink(".", QFile::encodeName(apps + QStringLiteral("/loop%1").arg(i)).constData()), 0);
        // A link to a real subfolder is read once too, under the first name found.
        QVERIFY(QDir().mkpath(apps + QStringLiteral("/sub")));
        QFile nested(apps + QStringLiteral("/sub/inner.desktop"));
        QVERIFY(nested.open(QIODevice::WriteOnly));
        nested.write("[Desktop Entry]\nType=Application\nName=Inner\nExec=inner\n");
        nested.close();
        QCOMPARE(::symlink("sub", QFile::encodeName(apps + QStringLiteral("/zlink")).constData()), 0);

        LinuxApplicationFolders folders;
        const QList<DesktopAppInfo> infos = installedApplicationInfos(folders);
        QStringList ids;
        for (const DesktopAppInfo& info : infos)
            ids << info.id;
        QCOMPARE(ids.size(), entries + 1);
        QVERIFY(ids.contains(QStringLiteral("sub-inner")));
        QVERIFY(ids.filter(QStringLiteral("loop")).isEmpty());
        QVERIFY(ids.filter(QStringLiteral("zlink")).isEmpty());

        ApplicationFoldersWatcher watcher(folders);
        QStringList watched = watcher.watchedPaths().filter(apps);  // beside the missing folder's ancestor
        watched.sort();
        QCOMPARE(watched, (QStringList{apps, apps + QStringLiteral("/sub")}));
    }

    // A rescan runs off the main thread: the list in use stays until the new one is complete.
    void rescanNeverBlocksTheMainThread() {
        QSemaphore gate;
        std::atomic<int> scans{0};
        BackgroundApplicationScan scan([&] {
            const int n = ++scans;
            if (n > 1)
                gate.acquire();  // a folder that takes its time
            return QList<DesktopAppInfo>{infoWithId(QStringLiteral("scan%1").arg(n))};
        });
        QCOMPARE(scan.current().size(), 1);
        QCOMPARE(scan.current().first().id, QStringLiteral("scan1"));
        QSignalSpy scanned(&scan, &BackgroundApplicationScan::scanned);

        QElapsedTimer timer;
        timer.start();
        scan.rescan();
        scan.rescan();  // changes while it runs: gathered into one more scan
        scan.rescan();
        QVERIFY(timer.elapsed() < 1000);
        QVERIFY(scan.isScanning());
        QCOMPARE(scan.current().first().id, QStringLiteral("scan1"));

        gate.release();
        QTRY_COMPARE(scanned.size(), 1);
        QCOMPARE(scan.current().first().id, QStringLiteral("scan2"));
        gate.release();
        QTRY_COMPARE(scanned.size(), 2);
        QCOMPARE(scan.current().first().id, QStringLiteral("scan3"));
        QVERIFY(!scan.isScanning());
        QCOMPARE(scans.load(), 3);
    }

    // The first list may come from a read started earlier on a thread of its own (while the
    // toolkit starts): the same list a read here gives, and the scan runs only for rescans.
    void firstListFromAnEarlierRead() {
        QTemporaryDir tmp;
        const QString apps = tmp.path() + QStringLiteral("/data/applications");
        QVERIFY(QDir().mkpath(apps + QStringLiteral("/sub")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(tmp.path() + QStringLiteral("/data")));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(tmp.path() + QStringLiteral("/none")));
        for (const QString& name : {QStringLiteral("org.example.Mail.desktop"), QStringLiteral("sub/chat.desktop")}) {
            QFile f(apps + QLatin1Char('/') + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[Desktop Entry]\nType=Application\nName=App\nExec=app\n");
        }
        EarlyApplicationScan early;
        int scans = 0;
        BackgroundApplicationScan scan(
            [&scans] {
                ++scans;
                return QList<DesktopAppInfo>{};
            },
            [&early] { return early.take(); });
        QCOMPARE(scans, 0);
        QStringList ids;
        for (const DesktopAppInfo& info : scan.current())
            ids << info.id;
        ids.sort();
        QCOMPARE(ids, (QStringList{QStringLiteral("org.example.Mail"), QStringLiteral("sub-chat")}));
        scan.rescan();
        QTRY_COMPARE(scans, 1);
    }

    // Going away mid-scan waits for the worker and drops its result.
    void destroyedWhileScanning() {
        QSemaphore gate;
        auto scan = std::make_unique<BackgroundApplicationScan>([&] {
            static int n = 0;
            if (++n > 1)
                gate.acquire();
            return QList<DesktopAppInfo>{};
        });
        scan->rescan();
        gate.release();
        scan.reset();
        QCoreApplication::processEvents();
    }
};

QTEST_GUILESS_MAIN(TestFolderScan)
#include "test_folder_scan.moc"
