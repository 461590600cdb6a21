#include "platform/linux/ProcessInspector.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// A process folder laid out like /proc/<pid>, in a temporary folder.
class FakeProc {
public:
    QString root() const { return dir_.path(); }
    QString pidDir(qint64 pid) {
        const QString d = dir_.path() + '/' + QString::number(pid);
        QDir().mkpath(d + "/root");
        return d;
    }
    void write(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

private:
    QTemporaryDir dir_;
};

class TestProcessInspector : public QObject {
    Q_OBJECT
private slots:
    void readsWhatIsThere() {
        FakeProc proc;
        const QString d = proc.pidDir(42);
        QFile::link("/usr/bin/env", d + "/exe");
        static const char env[] = "HOME=/home/u\0GIO_LAUNCHED_DESKTOP_FILE=/usr/share/applications/gimp.desktop\0"
                                      "GIO_LAUNCHED_DESKTOP_FILE_PID=42\0";
        proc.write(d + "/environ", QByteArray(env, sizeof env - 1));
        proc.write(d + "/root/.flatpak-info", "[Instance]\nname=wrong\n[Application]\nname=org.gimp.GIMP\nruntime=x\n");
        const ProcessEvidence e = ProcFsInspector(proc.root()).inspect(42);
        QCOMPARE(e.executable, QString("/usr/bin/env"));
        QCOMPARE(e.launchedDesktopFile, QString("/usr/share/applications/gimp.desktop"));
        QCOMPARE(e.launchedDesktopFilePid, 42);
        QCOMPARE(e.sandboxId, QString("org.gimp.GIMP"));
    }

    void snapFromCgroup() {
        FakeProc proc;
        const QString d = proc.pidDir(7);
        proc.write(d + "/cgroup", "0::/user.slice/user-1000.slice/user@1000.service/app.slice/snap.keepassxc.keepassxc-4242.scope\n");
        QCOMPARE(ProcFsInspector(proc.root()).inspect(7).sandboxId, QString("keepassxc_keepassxc"));
    }

    // Another user's process: nothing can be read, nothing is made up.
    void unreadableIsEmpty() {
        FakeProc proc;
        const ProcessEvidence e = ProcFsInspector(proc.root()).inspect(99);
        QVERIFY(e.executable.isEmpty());
        QVERIFY(e.launchedDesktopFile.isEmpty());
        QCOMPARE(e.launchedDesktopFilePid, 0);
        QVERIFY(e.sandboxId.isEmpty());
        QVERIFY(ProcFsInspector(proc.root()).inspect(0).executable.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestProcessInspector)
#include "test_process_inspector.moc"
