/*
 * Runs ProcFsInspector on a made-up process folder and checks the evidence it gathers about a
 * process: its executable, the desktop file that launched it and its sandbox id. FakeProc lays out
 * the files of one pid in a temporary folder, whose root is handed to the inspector in place of
 * /proc. Each test creates only the files it needs, so what is absent must come back empty or
 * zero.
 */
#include "session/ProcessInspector.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// A process folder laid out like /proc/<pid>, in a temporary folder.
class FakeProc {
public:
    QString root() const { return dir_.path(); }
    // Also creates the root subfolder, which in a real /proc leads to the file system as the
    // process sees it; the Flatpak file is placed there.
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
        // environ separates its variables with NUL bytes, so the length is given explicitly: a
        // plain C string would end after HOME. The minus 1 drops the terminator the compiler adds
        // and keeps the NUL that ends the last variable.
        proc.write(d + "/environ", QByteArray(env, sizeof env - 1));
        // The name under [Instance] is a decoy; only the one under [Application] is the sandbox
        // id.
        proc.write(d + "/root/.flatpak-info", "[Instance]\nname=wrong\n[Application]\nname=org.gimp.GIMP\nruntime=x\n");
        const ProcessEvidence e = ProcFsInspector(proc.root()).inspect(42);
        QCOMPARE(e.executable, QString("/usr/bin/env"));
        QCOMPARE(e.launchedDesktopFile, QString("/usr/share/applications/gimp.desktop"));
        QCOMPARE(e.launchedDesktopFilePid, 42);
        QCOMPARE(e.sandboxId, QString("org.gimp.GIMP"));
    }

    void snapFromCgroup_data() {
        QTest::addColumn<QByteArray>("scope");
        QTest::addColumn<QString>("expected");
        // The scope is snap, the snap's name, then the application with a suffix. The suffix is
        // dropped and the two names are joined by an underscore.
        QTest::newRow("numbered") << QByteArray("snap.keepassxc.keepassxc-4242.scope") << "keepassxc_keepassxc";
        QTest::newRow("uuid") << QByteArray("snap.keepassxc.keepassxc-3f2b6c1e-9a0d-4c6e-8b1a-0c5d2e7f9a41.scope")
                              << "keepassxc_keepassxc";
        // Guards against removing just a trailing number: that would leave
        // keepassxc-12345678-1234-1234-1234 as the application.
        QTest::newRow("uuid of digits only")
            << QByteArray("snap.keepassxc.keepassxc-12345678-1234-1234-1234-123456789012.scope")
            << "keepassxc_keepassxc";
        // Only the last part, -77, is the suffix; the dash before cli belongs to the name.
        QTest::newRow("dash in the application name")
            << QByteArray("snap.keepassxc.keepassxc-cli-77.scope") << "keepassxc_keepassxc-cli";
        QTest::newRow("not a snap") << QByteArray("app-gnome-org.gnome.Evolution-4242.scope") << "";
    }
    void snapFromCgroup() {
        QFETCH(QByteArray, scope);
        QFETCH(QString, expected);
        FakeProc proc;
        const QString d = proc.pidDir(7);
        proc.write(d + "/cgroup", "0::/user.slice/user-1000.slice/user@1000.service/app.slice/" + scope + "\n");
        QCOMPARE(ProcFsInspector(proc.root()).inspect(7).sandboxId, expected);
    }

    // Another user's process: nothing can be read, nothing is made up.
    void unreadableIsEmpty() {
        FakeProc proc;
        // pidDir was never called for 99, so there is no folder and each read fails, as it would
        // for a process that may not be read.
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
