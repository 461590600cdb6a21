/*
 * Checks the desktop entry that starts the program at login: how it is written, read back,
 * switched on, removed and launched. AutostartFile does the work directly on the disk, while
 * XdgAutostartEntry gives its answers later through callbacks. The tests share two paths, set once
 * by initTestCase, and init clears the autostart folder before each test, so each one starts with
 * no entry. Command lines are read back with readExecValue and, where gio is installed, by really
 * launching the entry.
 */
#include "ExecLineReader.h"
#include "autostart/AutostartFile.h"
#include "autostart/LoginItemLaunch.h"
#include "autostart/XdgAutostartEntry.h"
#include "desktopfile/DesktopExec.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

namespace {

// Gives the text after the first Exec= still quoted and escaped, for readExecValue to take apart;
// without such a line the result is empty.
QString execOf(const QByteArray& entry) {
    for (const QByteArray& line : entry.split('\n'))
        if (line.startsWith("Exec="))
            return QString::fromUtf8(line.mid(5));
    return {};
}

// A file that can't be opened reads as empty, which lets the launch test poll for its output
// before the program has created it.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The explicit close flushes the bytes before the mode changes, so a script is complete by the
// time it becomes executable.
void writeFile(const QString& path, const QByteArray& data, bool executable = false) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
    f.close();
    if (executable)
        f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
}

// Folder names that break a carelessly written command line.
void addHostileFolders() {
    // Both hostile-path tests fetch this column by name. The rows leave out the slash and the NUL
    // byte, the two things a Linux file name can't hold.
    QTest::addColumn<QString>("folder");
    QTest::newRow("spaces") << "My Apps";
    QTest::newRow("double quotes") << "say \"hi\"";
    QTest::newRow("single quote") << "it's";
    QTest::newRow("dollar") << "$HOME${PATH}";
    // After C++ unescaping the name is back\slash\\, with one backslash inside and a pair at the
    // end, next to the slash that follows in the path.
    QTest::newRow("backslashes") << "back\\slash\\\\";
    // In an Exec value %f is a field code and %% means one percent sign, so this name holds
    // look-alikes of both and must still come back unchanged.
    QTest::newRow("percent") << "100% %f %%u";
    QTest::newRow("backticks") << "`id` $(id)";
    QTest::newRow("shell operators") << "a;b|c&d>e<f";
    QTest::newRow("globs and comments") << "~*?#[x]";
    QTest::newRow("tab") << "tab\there";
    QTest::newRow("newline") << "new\nline";
    QTest::newRow("carriage return") << "cr\rx";
    QTest::newRow("equals") << "key=value";
    QTest::newRow("unicode") << "ünïcødé 文字";
    QTest::newRow("everything") << " \\\"$`%' lead";
}

}  // namespace

class TestXdgAutostartEntry : public QObject {
    Q_OBJECT

    QString autostart_;
    QString program_;

    // With no argument the item is for program_, the test binary. Building one doesn't touch the
    // disk state that init prepared: the first status() after it is still Absent.
    AutostartFile item(const QString& program = {}) const {
        return AutostartFile(program.isEmpty() ? program_ : program, autostart_);
    }

private slots:
    void initTestCase() {
        // The harness gives every test a private XDG_CONFIG_HOME; never touch a real one.
        QVERIFY(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"));
        autostart_ = AutostartFile::defaultAutostartDir();
        QCOMPARE(autostart_, qEnvironmentVariable("XDG_CONFIG_HOME") + "/autostart");
        // The running test binary serves as the program because it exists and can be executed;
        // otherwise status() would answer ProgramNotFound.
        program_ = QCoreApplication::applicationFilePath();
    }

    void init() {
        // Two removals, since unwritableFolderFailsWithAMessage leaves a plain file at this path
        // and the other tests leave a folder. The first clears a file, the second a folder with
        // all it holds, FIFOs included.
        QFile::remove(autostart_);
        QDir(autostart_).removeRecursively();
    }

    void registerWritesAnEnabledEntry() {
        AutostartFile login = item();
        QCOMPARE(login.status(), AutostartEntry::Absent);

        // create() and remove() return an error text, so nullopt means success.
        QCOMPARE(login.create(), std::nullopt);  // also makes the missing folder

        QCOMPARE(login.entryPath(), autostart_ + "/com.orrinvale.Velmora.desktop");
        QCOMPARE(login.status(), AutostartEntry::Enabled);
        const QByteArray entry = readAll(login.entryPath());
        QVERIFY(entry.startsWith("[Desktop Entry]\n"));
        for (const char* line :
             {"Type=Application\n", "Name=Velmora\n", "Hidden=false\n", "X-GNOME-Autostart-enabled=true\n"})
            QVERIFY2(entry.contains(line), line);
        // Compares the arguments after unquoting rather than the raw line, so the check holds
        // whichever way the path of the test binary had to be quoted.
        QCOMPARE(readExecValue(execOf(entry)), (QStringList{program_, "--login-item"}));
        // Nothing but the entry is left behind in the folder.
        QCOMPARE(QDir(autostart_).entryList(QDir::Files | QDir::Hidden), QStringList{"com.orrinvale.Velmora.desktop"});
    }

    // The program's entry answers later, on this thread, in the order asked: the window never
    // waits for the disk.
    void theEntryAnswersLaterInOrder() {
        XdgAutostartEntry entry(program_, autostart_);
        QStringList answers;
        // Makes one callback per step that notes the step's name and outcome. The callbacks hold a
        // reference to answers, so answers must outlive every reply, which the final wait ensures.
        const auto said = [&answers](const char* step) {
            return [&answers, step](std::optional<QString> error) {
                answers << QString::fromLatin1(step) + (error ? " failed" : " done");
            };
        };
        // The enum is noted as its number: 0 is Absent and 1 is Enabled, as the expected list
        // below shows.
        const auto status = [&answers](AutostartEntry::Status s) { answers << QStringLiteral("status %1").arg(s); };
        entry.create(said("create"));
        entry.status(status);
        entry.remove(said("remove"));
        entry.status(status);
        // The event loop hasn't run since the four requests, so an answer here would mean that one
        // was given inside the call itself.
        QVERIFY(answers.isEmpty());
        QTRY_COMPARE(answers, (QStringList{"create done", "status 1", "remove done", "status 0"}));
    }

    // Something planted under the entry's name that would block a reader is not read: the entry
    // counts as there and not switched off.
    void aFifoUnderTheEntryNameIsNotWaitedFor() {
        AutostartFile login = item();
        QVERIFY(QDir().mkpath(autostart_));
        // Opening a FIFO for reading blocks until a writer comes, and none does here: a status()
        // that simply opened the entry would hang the test.
        QCOMPARE(::mkfifo(QFile::encodeName(login.entryPath()).constData(), 0600), 0);
        QCOMPARE(login.status(), AutostartEntry::Enabled);
    }

    void registerAgainEnablesAnEntryTheUserSwitchedOff() {
        AutostartFile login = item();
        QDir().mkpath(autostart_);
        // The Exec here is stale as well as switched off, so create() must write over an entry
        // that exists instead of leaving it alone.
        writeFile(login.entryPath(), "[Desktop Entry]\nType=Application\nExec=old\nHidden=true\n");
        QCOMPARE(login.status(), AutostartEntry::SwitchedOff);
        QCOMPARE(login.create(), std::nullopt);
        QCOMPARE(login.status(), AutostartEntry::Enabled);
    }

    void unregisterRemovesTheEntry() {
        AutostartFile login = item();
        QCOMPARE(login.create(), std::nullopt);
        QCOMPARE(login.remove(), std::nullopt);
        QVERIFY(!QFile::exists(login.entryPath()));
        QCOMPARE(login.status(), AutostartEntry::Absent);
        // Already gone: still success.
        QCOMPARE(login.remove(), std::nullopt);
    }

    void statusFollowsTheEntryOnDisk_data() {
        QTest::addColumn<QByteArray>("entry");
        // Statuses as numbers: 1 is Enabled, 2 is SwitchedOff.
        QTest::addColumn<int>("expected");
        QTest::newRow("enabled") << QByteArray("[Desktop Entry]\nType=Application\nExec=velmora\n") << 1;
        QTest::newRow("Hidden=true") << QByteArray("[Desktop Entry]\nExec=velmora\nHidden=true\n") << 2;
        QTest::newRow("Hidden=false") << QByteArray("[Desktop Entry]\nExec=velmora\nHidden=false\n") << 1;
        QTest::newRow("GNOME switch off")
            << QByteArray("[Desktop Entry]\nExec=velmora\nX-GNOME-Autostart-enabled=false\n") << 2;
        QTest::newRow("GNOME switch on") << QByteArray(
            "[Desktop Entry]\nExec=velmora\nX-GNOME-Autostart-enabled=true\n")
                                         << 1;
        QTest::newRow("spaces round =") << QByteArray("[Desktop Entry]\nHidden = true\n") << 2;
        // Keys belong to the group above them. Hidden=true stands under the action group here, so
        // it says nothing about the entry itself.
        QTest::newRow("other group") << QByteArray("[Desktop Entry]\nExec=velmora\n[Desktop Action x]\nHidden=true\n")
                                     << 1;
        QTest::newRow("commented out") << QByteArray("[Desktop Entry]\n# Hidden=true\n") << 1;
        QTest::newRow("localised key is another key") << QByteArray("[Desktop Entry]\nHidden[de]=true\n") << 1;
    }
    void statusFollowsTheEntryOnDisk() {
        QFETCH(QByteArray, entry);
        QFETCH(int, expected);
        AutostartFile login = item();
        QDir().mkpath(autostart_);
        // The Exec in the rows isn't what decides ProgramNotFound: that depends on the program
        // given to item(), here the test binary. Rows with no Exec at all still get 1 or 2.
        writeFile(login.entryPath(), entry);
        QCOMPARE(int(login.status()), expected);
    }

    void statusIsNotFoundWithoutTheProgram() {
        QTemporaryDir dir;
        const QString gone = dir.path() + "/velmora";
        AutostartFile login = item(gone);
        // The missing program is reported ahead of the missing entry: nothing has been created
        // yet, and still the answer isn't Absent.
        QCOMPARE(login.status(), AutostartEntry::ProgramNotFound);
        // An entry may be written for a program that isn't there; create() doesn't check for it.
        QCOMPARE(login.create(), std::nullopt);
        QCOMPARE(login.status(), AutostartEntry::ProgramNotFound);
        // Once the program appears, the same object answers Enabled, so status() looks at the disk
        // afresh each time.
        writeFile(gone, "#!/bin/sh\n", true);
        QCOMPARE(login.status(), AutostartEntry::Enabled);
    }

    void unwritableFolderFailsWithAMessage() {
        // Tests may run as root, which ignores permission bits: a file where the folder should be
        // stops everyone.
        writeFile(autostart_, "not a folder");
        AutostartFile login = item();
        const std::optional<QString> error = login.create();
        QVERIFY(error.has_value());
        QVERIFY2(error->contains("Not a directory"), qPrintable(*error));
        QVERIFY2(error->contains(autostart_), qPrintable(*error));
        QCOMPARE(login.status(), AutostartEntry::Absent);
    }

    void entryThatCannotBeRemovedFailsWithAMessage() {
        AutostartFile login = item();
        // Makes a folder with something in it at the entry's own path. Neither unlink nor rmdir
        // can remove that, even for root.
        QDir().mkpath(login.entryPath() + "/inside");
        const std::optional<QString> error = login.remove();
        QVERIFY(error.has_value());
        QVERIFY2(error->contains(login.entryPath()), qPrintable(*error));
    }

    void programPathADesktopEntryCannotCarryIsRefused() {
        // \a is the bell, a control character. Tab, newline and carriage return are accepted in
        // the hostile rows, but this one makes create() fail before any file is written.
        AutostartFile login = item("/opt/bell\a/velmora");
        const std::optional<QString> error = login.create();
        QVERIFY(error.has_value());
        QVERIFY(!QFile::exists(login.entryPath()));
    }

    void hostilePathsSurviveQuoting_data() { addHostileFolders(); }
    void hostilePathsSurviveQuoting() {
        QFETCH(QString, folder);
        const QString program = "/opt/" + folder + "/velmora";
        const std::optional<QString> exec = execValue({program, "--login-item"});
        QVERIFY(exec.has_value());
        // A desktop entry is read line by line, so a raw line break in the value would cut the
        // command short and turn the rest into another line.
        QVERIFY2(!exec->contains(u'\n') && !exec->contains(u'\r') && !exec->contains(u'\t'), qPrintable(*exec));
        QCOMPARE(readExecValue(*exec), (QStringList{program, "--login-item"}));

        // And the same through the entry on disk. A program with % in its path is started
        // through sh, since GLib would not find it under its escaped name.
        AutostartFile login = item(program);
        QCOMPARE(login.create(), std::nullopt);
        QStringList expected{program, "--login-item"};
        // sh takes the first word after its script as $0 and the others as $@, so the script
        // starts the program with --login-item. The path is passed as data and is never parsed as
        // shell text; exec replaces the shell with the program.
        if (program.contains(u'%'))
            expected = QStringList{"/bin/sh", "-c", "exec \"$0\" \"$@\""} + expected;
        QCOMPARE(readExecValue(execOf(readAll(login.entryPath()))), expected);
    }

    // A real desktop-entry launcher starts exactly the program the entry names.
    void hostilePathsLaunchThatProgram_data() { addHostileFolders(); }
    void hostilePathsLaunchThatProgram() {
        QFETCH(QString, folder);
        const QString gio = QStandardPaths::findExecutable("gio");
        if (gio.isEmpty())
            QSKIP("gio (libglib2.0-bin) is not installed");
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(folder));
        const QString program = dir.path() + "/" + folder + "/velmora";
        const QString out = dir.path() + "/launched";
        // The probe writes its own path and each argument, each ended by a NUL, because a folder
        // name in these rows may contain a newline. Its output path comes through the environment,
        // so it isn't part of the command line under test.
        writeFile(program, "#!/bin/sh\nprintf '%s\\0' \"$0\" \"$@\" > \"$VELMORA_PROBE_OUT\"\n", true);

        AutostartFile login = item(program);
        QCOMPARE(login.status(), AutostartEntry::Absent);
        QCOMPARE(login.create(), std::nullopt);

        QProcess launcher;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VELMORA_PROBE_OUT", out);
        launcher.setProcessEnvironment(env);
        launcher.start(gio, {"launch", login.entryPath()});
        QVERIFY(launcher.waitForFinished(10000));
        QCOMPARE(launcher.exitCode(), 0);
        // gio may return before the program has run, so the output is polled. The length 13 is the
        // 12 characters of --login-item plus the closing NUL, which shows that the last write is
        // complete.
        QTRY_VERIFY_WITH_TIMEOUT(readAll(out).endsWith(QByteArray("--login-item", 13)), 10000);
        // Dropping the final NUL keeps split from adding an empty third item: path NUL argument
        // NUL becomes exactly two parts.
        const QList<QByteArray> argv = readAll(out).chopped(1).split('\0');
        QCOMPARE(argv.size(), 2);
        QCOMPARE(QString::fromUtf8(argv[0]), program);
        QCOMPARE(argv[1], QByteArray("--login-item"));
    }

    void loginItemArgument_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("expected");
        QTest::newRow("plain start") << QStringList{"/usr/bin/velmora"} << false;
        QTest::newRow("from the entry") << QStringList{"/usr/bin/velmora", "--login-item"} << true;
        QTest::newRow("among others") << QStringList{"velmora", "-style", "x", "--login-item"} << true;
        // The first argument is the program's own name and doesn't count, even when it equals the
        // marker.
        QTest::newRow("program named like it") << QStringList{"--login-item"} << false;
        QTest::newRow("similar argument") << QStringList{"velmora", "--login-items"} << false;
    }
    void loginItemArgument() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, expected);
        QCOMPARE(argumentsMarkLoginItemLaunch(arguments), expected);
    }

    void quotingOfSingleArguments_data() {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("quoted");
        QTest::newRow("plain") << "/usr/bin/velmora"
                               << "/usr/bin/velmora";
        // A percent sign is doubled but doesn't by itself call for quotes.
        QTest::newRow("percent outside quotes") << "/a%b"
                                                << "/a%%b";
        QTest::newRow("space") << "/a b"
                               << "\"/a b\"";
        // The argument is /a followed by a double quote, a backtick, a dollar and a backslash.
        // Each of the four gets a backslash in front, and the whole is wrapped in quotes.
        QTest::newRow("escapes inside quotes") << "/a\"`$\\"
                                               << "\"/a\\\"\\`\\$\\\\\"";
        QTest::newRow("single quote needs no escape") << "it's"
                                                      << "\"it's\"";
        QTest::newRow("empty") << ""
                               << "\"\"";
    }
    void quotingOfSingleArguments() {
        QFETCH(QString, argument);
        QFETCH(QString, quoted);
        QCOMPARE(quoteExecArgument(argument), quoted);
    }
};

QTEST_GUILESS_MAIN(TestXdgAutostartEntry)
#include "test_xdg_autostart_entry.moc"
