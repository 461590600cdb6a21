/*
 * Feeds made-up window evidence and installed entries to the matcher and compares the entry ids it
 * answers with. Each test slot takes its rows from the slot of the same name ending in _data, and
 * fetches the columns by name. The first two pairs run against installedApps(), one for the single
 * best id, one for the ordered candidates; the third builds a lone entry from a raw Exec line for
 * each row. The last pair has no window at all: it checks what a process's list of applications
 * leads to, before and after a wait.
 */
#include "desktopfile/DesktopExec.h"
#include "desktopfile/WindowMatcher.h"

#include <QTest>

// Rows carry the evidence inside a QVariant, so addColumn and QFETCH need the type known to Qt's
// meta-type system. The macro has to stand at global scope, ahead of its first use as a column.
Q_DECLARE_METATYPE(WindowEvidence)

namespace {

// A small desktop as a user might have it installed.
QList<DesktopAppInfo> installedApps() {
    // Filled by position: id, StartupWMClass, program from Exec, whether the entry is shown. The
    // order of the list matters: vlc-hidden stands before vlc and code-url-handler before
    // visual-studio-code, so a matcher that took the first hit would answer with a hidden entry
    // and fail.
    return {
        {"org.gnome.Evolution", "evolution", "evolution", true, {}},
        {"org.kde.okular", "", "okular", true, {}},
        {"firefox-esr", "firefox-esr", "/usr/lib/firefox-esr/firefox-esr", true, {}},
        {"code-url-handler", "Code", "/usr/share/code/code", false, {}},
        {"visual-studio-code", "Code", "/usr/share/code/code", true, {}},
        {"Code", "Code", "/usr/share/code/code", false, {}},
        {"libreoffice-writer", "libreoffice-writer", "libreoffice", true, {}},
        {"libreoffice-calc", "libreoffice-calc", "libreoffice", true, {}},
        {"xterm", "", "xterm", true, {}},
        {"gimp", "", "gimp-2.10", true, {}},
        {"signal-desktop", "", "/opt/Signal/signal-desktop", true, {}},
        {"com.spotify.Client", "", "/usr/bin/flatpak", true, {}},
        {"keepassxc_keepassxc", "", "/snap/bin/keepassxc", true, {}},
        {"vlc-hidden", "", "vlc", false, {}},
        {"vlc", "", "vlc", true, {}},
        {"org.example.PyTool", "", "python3", true, {}},
        {"org.example.JarApp", "", "java", true, {}},
        {"org.example.ScriptLauncher", "", "bash", true, {}},
        {"org.example.PinnedPython", "", "/usr/bin/python3.11", true, {}},
        // Two unrelated entries that happen to claim one class.
        {"org.example.Notes", "Scribble", "notes", true, {}},
        {"org.example.Sketch", "Scribble", "sketch", true, {}},
        {"org.example.SketchHidden", "Scribble", "sketch", false, {}},
    };
}

}  // namespace

class TestWindowMatcher : public QObject {
    Q_OBJECT
private slots:
    void matches_data();
    void matches();
    void candidates_data();
    void candidates();
    void programClaimsOnlyPlainEntries_data();
    void programClaimsOnlyPlainEntries();
    void processFallback_data();
    void processFallback();
};

void TestWindowMatcher::matches_data() {
    QTest::addColumn<WindowEvidence>("window");
    QTest::addColumn<QString>("expected");  // empty: no match

    // Assigning a fresh value before each row clears what the previous row set; a field left over
    // would be extra evidence and could decide the match. The row keeps its own copy once e is
    // streamed into it.
    auto w = [] { return WindowEvidence{}; };
    WindowEvidence e;

    e = w();
    e.gtkApplicationId = "org.gnome.Evolution";
    e.wmClassInstance = "xterm";
    QTest::newRow("GTK application id beats WM_CLASS") << e << "org.gnome.Evolution";

    // An id without an entry must not end the search: the instance is still tried and finds xterm.
    e = w();
    e.gtkApplicationId = "org.example.NotInstalled";
    e.wmClassInstance = "xterm";
    QTest::newRow("unknown GTK id falls through") << e << "xterm";

    e = w();
    e.kdeDesktopFile = "org.kde.okular";
    e.wmClassInstance = "okular";
    QTest::newRow("KDE desktop file") << e << "org.kde.okular";

    // The folder and the .desktop suffix have to go before the comparison, which leaves the id
    // org.kde.okular.
    e = w();
    e.kdeDesktopFile = "/usr/share/applications/org.kde.okular.desktop";
    QTest::newRow("KDE desktop file as a path") << e << "org.kde.okular";

    e = w();
    // The parent's match is already an entry id. It outranks the window's own class, which would
    // lead to xterm.
    e.transientParentMatch = QString("gimp");
    e.wmClassInstance = "xterm";
    QTest::newRow("transient window follows its parent") << e << "gimp";

    // Only the sandbox id can find this entry: its Exec program is flatpak, not the /app path of
    // the process, and "spotify" is neither its id nor a StartupWMClass.
    e = w();
    e.sandboxId = "com.spotify.Client";
    e.wmClassInstance = "spotify";
    e.executable = "/app/extra/spotify";
    QTest::newRow("flatpak id") << e << "com.spotify.Client";

    e = w();
    e.sandboxId = "keepassxc_keepassxc";
    e.wmClassInstance = "keepassxc";
    QTest::newRow("snap id") << e << "keepassxc_keepassxc";

    e = w();
    e.wmClassInstance = "evolution";
    e.wmClassClass = "Evolution";
    QTest::newRow("WM_CLASS instance vs StartupWMClass") << e << "org.gnome.Evolution";

    // Three entries claim "Code". The one whose id is also "Code" wins although it is hidden, so
    // an exact id counts for more than being shown.
    e = w();
    e.wmClassInstance = "code";
    e.wmClassClass = "Code";
    QTest::newRow("shared StartupWMClass: exact id wins") << e << "Code";

    // The instance "soffice" belongs to no entry, so the class is compared with StartupWMClass as
    // well.
    e = w();
    e.wmClassInstance = "soffice";
    e.wmClassClass = "libreoffice-calc";
    QTest::newRow("WM_CLASS class vs StartupWMClass") << e << "libreoffice-calc";

    e = w();
    e.wmClassInstance = "firefox-esr";
    e.wmClassClass = "Firefox-esr";
    QTest::newRow("StartupWMClass before executable") << e << "firefox-esr";

    e = w();
    e.wmClassInstance = "xterm";
    e.wmClassClass = "XTerm";
    QTest::newRow("WM_CLASS instance as file ID") << e << "xterm";

    // "Signal Desktop" becomes "signal desktop", then "signal-desktop", which is an id in the
    // list.
    e = w();
    e.wmClassInstance = "Signal Desktop";
    e.wmClassClass = "Signal Desktop";
    QTest::newRow("WM_CLASS lower-cased, spaces as dashes") << e << "signal-desktop";

    e = w();
    e.wmClassInstance = "XTERM";
    QTest::newRow("upper-case class lower-cased") << e << "xterm";

    // The launch file counts because the pid stored with it is the window's own, 4242. The
    // instance "gimp-2.10" is neither an id nor a StartupWMClass here.
    e = w();
    e.pid = 4242;
    e.launchedDesktopFile = "/usr/share/applications/gimp.desktop";
    e.launchedDesktopFilePid = 4242;
    e.wmClassInstance = "gimp-2.10";
    QTest::newRow("launch environment of this process") << e << "gimp";

    // Child processes inherit the environment. The file was meant for process 4242 and the window
    // belongs to 4243, so it says nothing about this window.
    e = w();
    e.pid = 4243;
    e.launchedDesktopFile = "/usr/share/applications/gimp.desktop";
    e.launchedDesktopFilePid = 4242;
    e.wmClassInstance = "inherited";
    QTest::newRow("launch environment inherited from a parent") << e << "";

    // With neither pid known, nothing proves whose launch this was; two unset pids must not pass
    // for equal ones.
    e = w();
    e.launchedDesktopFile = "/usr/share/applications/gimp.desktop";
    QTest::newRow("launch environment without any pid") << e << "";

    // The entry's id is "gimp", but its Exec names "gimp-2.10" without a folder, so the base name
    // of the executable is enough.
    e = w();
    e.executable = "/usr/bin/gimp-2.10";
    QTest::newRow("executable base name vs Exec name") << e << "gimp";

    e = w();
    e.executable = "/opt/Signal/signal-desktop";
    e.wmClassInstance = "other";
    QTest::newRow("executable path vs absolute Exec") << e << "signal-desktop";

    // Same base name as the Exec of signal-desktop, another folder: an Exec with an absolute path
    // matches on the whole path only.
    e = w();
    e.executable = "/usr/local/bin/signal-desktop";
    QTest::newRow("absolute Exec needs the same path") << e << "";

    e = w();
    e.executable = "/usr/bin/vlc";
    QTest::newRow("executable: shown entry preferred") << e << "vlc";

    // A runtime runs whatever program it is given: its executable does not tell the application.
    e = w();
    e.executable = "/usr/bin/python3";
    e.wmClassInstance = "other-tool";
    QTest::newRow("executable: python is not one application") << e << "";

    // org.example.PinnedPython has exactly this path in its Exec, and even that gives no match:
    // the version suffix does not hide that this is a runtime.
    e = w();
    e.executable = "/usr/bin/python3.11";
    QTest::newRow("executable: versioned runtime, absolute Exec") << e << "";

    e = w();
    e.executable = "/usr/lib/jvm/java-17-openjdk-amd64/bin/java";
    e.wmClassInstance = "sun-awt-X11-XFramePeer";
    QTest::newRow("executable: java is not one application") << e << "";

    e = w();
    e.executable = "/usr/bin/bash";
    QTest::newRow("executable: a shell is not one application") << e << "";

    // Being a runtime rules out the executable alone; the instance is still compared with the ids.
    e = w();
    e.executable = "/usr/bin/python3";
    e.wmClassInstance = "org.example.PyTool";
    QTest::newRow("runtime: other evidence still matches") << e << "org.example.PyTool";

    e = w();
    e.wmClassInstance = "unknown";
    e.wmClassClass = "Unknown";
    QTest::newRow("no evidence for any entry") << e << "";

    // An office suite maps each new window with the suite's own class and names the module after.
    e = w();
    e.wmClassInstance = "libreoffice";
    e.wmClassClass = "LibreOffice 7.4";
    e.pid = 900;
    e.executable = "/usr/lib/libreoffice/program/soffice.bin";
    QTest::newRow("generic class of a suite names no module") << e << "";

    // Same process as in the row before. Only the class has changed, and it now equals the
    // StartupWMClass of the writer entry.
    e = w();
    e.wmClassInstance = "libreoffice";
    e.wmClassClass = "libreoffice-writer";
    e.pid = 900;
    e.executable = "/usr/lib/libreoffice/program/soffice.bin";
    QTest::newRow("the module's class once set") << e << "libreoffice-writer";

    // The base name "libreoffice" is the Exec program of both writer and calc. Each names a
    // StartupWMClass that this window does not show, so the program alone gives it to neither.
    e = w();
    e.wmClassInstance = "libreoffice";
    e.wmClassClass = "LibreOffice 7.4";
    e.pid = 900;
    e.executable = "/usr/bin/libreoffice";
    QTest::newRow("generic class, suite's launcher: modules naming their class claim nothing") << e << "";

    QTest::newRow("nothing known") << w() << "";
}

void TestWindowMatcher::matches() {
    QFETCH(WindowEvidence, window);
    QFETCH(QString, expected);
    const std::optional<QString> match = matchWindow(window, installedApps());
    QCOMPARE(match.value_or(QString()), expected);
    // value_or() makes "no match" and a match with an empty id look alike; this second check tells
    // them apart.
    QCOMPARE(match.has_value(), !expected.isEmpty());
}

// The whole list is compared, so these rows fix the order of the candidates as well as which
// entries are among them.
void TestWindowMatcher::candidates_data() {
    QTest::addColumn<WindowEvidence>("window");
    QTest::addColumn<QStringList>("expected");
    WindowEvidence e;

    e = {};
    e.wmClassClass = "Scribble";
    QTest::newRow("shared StartupWMClass: every claimant, shown first")
        << e << QStringList{"org.example.Notes", "org.example.Sketch", "org.example.SketchHidden"};
    // The exact id leads although it is hidden; after it the shown entry comes before the other
    // hidden one.
    e = {};
    e.wmClassInstance = "code";
    e.wmClassClass = "Code";
    QTest::newRow("shared StartupWMClass: exact id first")
        << e << QStringList{"Code", "visual-studio-code", "code-url-handler"};
    e = {};
    e.executable = "/usr/bin/libreoffice";
    QTest::newRow("shared program, entries naming their classes: none") << e << QStringList{};
    e = {};
    e.executable = "/usr/bin/vlc";
    QTest::newRow("shared program: shown entry first") << e << QStringList{"vlc", "vlc-hidden"};
    // The class alone would bring three claimants; a known parent leaves no room for them.
    e = {};
    e.transientParentMatch = QString("gimp");
    e.wmClassClass = "Scribble";
    QTest::newRow("transient: the parent's only") << e << QStringList{"gimp"};
    // The instance is the id of xterm, yet xterm is not even listed last: once StartupWMClass has
    // claimants, the weaker comparison adds nothing to them.
    e = {};
    e.wmClassInstance = "xterm";
    e.wmClassClass = "Scribble";
    QTest::newRow("StartupWMClass comes before the class as a file ID")
        << e << QStringList{"org.example.Notes", "org.example.Sketch", "org.example.SketchHidden"};
    // Three entries claim the class, but an application id names one entry, so the other two are
    // left out.
    e = {};
    e.gtkApplicationId = "org.example.Notes";
    e.wmClassClass = "Scribble";
    QTest::newRow("application id: one") << e << QStringList{"org.example.Notes"};
    e = {};
    e.wmClassInstance = "libreoffice";
    e.wmClassClass = "LibreOffice 7.4";
    QTest::newRow("generic class: none") << e << QStringList{};
}

void TestWindowMatcher::candidates() {
    QFETCH(WindowEvidence, window);
    QFETCH(QStringList, expected);
    QCOMPARE(matchWindowCandidates(window, installedApps()), expected);
}

void TestWindowMatcher::programClaimsOnlyPlainEntries_data() {
    // One installed entry, as real ones are written, and a window of its program that names no
    // application of its own: the entry claims it only when it names nothing more specific.
    QTest::addColumn<QString>("exec");
    QTest::addColumn<QString>("startupWMClass");
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("wmClass");  // instance,class
    QTest::addColumn<bool>("claimed");
    const QString chromium = "/usr/lib/chromium/chromium";
    const QString xterm = "/usr/bin/xterm";
    const QString firefox = "/usr/lib/firefox-esr/firefox-esr";

    // The Exec program is chromium, the same as the window's. The app id in the options and the
    // StartupWMClass both say that the entry is only one page of it.
    const QString webApp = "chromium --profile-directory=Default --app-id=agimnkijcaahngcdmfeangaknmldooml";
    QTest::newRow("browser web app: the browser's window")
        << webApp << "crx_agimnkijcaahngcdmfeangaknmldooml" << chromium << "chromium,Chromium" << false;
    // Here the instance equals the StartupWMClass, so the options in Exec no longer stand in the
    // way.
    QTest::newRow("browser web app: its own window") << webApp << "crx_agimnkijcaahngcdmfeangaknmldooml" << chromium
                                                     << "crx_agimnkijcaahngcdmfeangaknmldooml,Chromium" << true;
    // Without a StartupWMClass only the options in Exec can keep the entry from claiming every
    // chromium window.
    QTest::newRow("browser web app without StartupWMClass") << webApp << "" << chromium << "chromium,Chromium" << false;
    QTest::newRow("browser app mode") << "chromium --app=https://mail.example.org/"
                                      << "" << chromium << "chromium,Chromium" << false;
    // The quotes hold one argument with a space in it; the profile must be recognized in that form
    // too.
    QTest::newRow("browser profile") << "chromium \"--profile-directory=Profile 1\""
                                     << "" << chromium << "chromium,Chromium" << false;
    // A URL as the argument makes the entry one game, not the whole program whose window this is.
    QTest::newRow("Steam game: Steam's window") << "steam steam://rungameid/570"
                                                << ""
                                                << "/home/u/.steam/debian-installation/ubuntu12_32/steam"
                                                << "steamwebhelper,steam" << false;
    QTest::newRow("xterm -class: another xterm") << "xterm -class GuardMe"
                                                 << "GuardMe" << xterm << "xterm,Other" << false;
    QTest::newRow("xterm -class: its own") << "xterm -class GuardMe"
                                           << "GuardMe" << xterm << "xterm,GuardMe" << true;
    // No StartupWMClass to compare, so -class in Exec has to be enough to refuse another xterm.
    QTest::newRow("xterm -class without StartupWMClass") << "xterm -class GuardMe"
                                                         << "" << xterm << "xterm,Other" << false;
    // The same rule for the spelling with two dashes and the value after an equals sign.
    QTest::newRow("GTK --class=") << "gnome-terminal --class=Work"
                                  << ""
                                  << "/usr/bin/gnome-terminal"
                                  << "gnome-terminal-server,Gnome-terminal" << false;
    QTest::newRow("-name sets the instance") << "xterm -name secret"
                                             << "" << xterm << "xterm,XTerm" << false;
    QTest::newRow("office module: another module's window") << "libreoffice --writer %U"
                                                            << "libreoffice-writer"
                                                            << "/usr/bin/libreoffice"
                                                            << "libreoffice,libreoffice-calc" << false;
    QTest::newRow("Firefox profile") << "firefox-esr -P work"
                                     << "" << firefox << "Navigator,firefox-esr" << false;
    QTest::newRow("Firefox opening a site") << "firefox-esr https://mail.example.org"
                                            << "" << firefox << "Navigator,firefox-esr" << false;
    // Nothing more specific: every window of the program is the entry's.
    QTest::newRow("plain entry") << "xterm"
                                 << "" << xterm << "xterm,Other" << true;
    // %U is a placeholder and the option names no profile, class or page, so the entry stands for
    // the whole program.
    QTest::newRow("field codes and ordinary options") << "vlc --started-from-file %U"
                                                      << ""
                                                      << "/usr/bin/vlc"
                                                      << "vlc,vlc" << true;
    // The program is the word after env and its assignment: /opt/Signal/signal-desktop, which
    // equals the executable. Taking "env" for the program would lose the match.
    QTest::newRow("env and its assignments") << "env GDK_BACKEND=x11 /opt/Signal/signal-desktop --no-sandbox %U"
                                             << ""
                                             << "/opt/Signal/signal-desktop"
                                             << "signal,Signal" << true;
    QTest::newRow("a file argument is no URL") << "gimp-2.10 /home/u/logo.xcf"
                                               << ""
                                               << "/usr/bin/gimp-2.10"
                                               << "gimp-2.10,Gimp-2.10" << true;
}

void TestWindowMatcher::programClaimsOnlyPlainEntries() {
    QFETCH(QString, exec);
    QFETCH(QString, startupWMClass);
    QFETCH(QString, executable);
    QFETCH(QString, wmClass);
    QFETCH(bool, claimed);
    DesktopAppInfo entry;
    // No row uses this id as evidence, so a claim can come only from StartupWMClass or from the
    // program.
    entry.id = "org.example.Guarded";
    entry.startupWMClass = startupWMClass;
    // Program and distinctness are both read from the raw Exec line, so a row tests the parsing
    // together with the matching.
    entry.execProgram = execProgram(exec);
    entry.execDistinct = execMakesDistinctApplication(exec);
    WindowEvidence window;
    window.pid = 4242;
    window.executable = executable;
    // "xterm,Other" gives the instance "xterm" and the class "Other".
    window.wmClassInstance = wmClass.section(u',', 0, 0);
    window.wmClassClass = wmClass.section(u',', 1);
    QCOMPARE(matchWindowCandidates(window, {entry}), claimed ? QStringList{entry.id} : QStringList{});
}

// Inputs are the applications found for the process and whether the wait is over; outputs are the
// candidates to use now and whether to wait.
void TestWindowMatcher::processFallback_data() {
    QTest::addColumn<QStringList>("processApps");
    QTest::addColumn<bool>("waited");
    QTest::addColumn<QStringList>("candidates");
    QTest::addColumn<bool>("wait");
    const QStringList calc{"libreoffice-calc"}, both{"libreoffice-calc", "libreoffice-writer"};
    QTest::newRow("process shows nothing") << QStringList{} << false << QStringList{} << false;
    QTest::newRow("nothing, after the while") << QStringList{} << true << QStringList{} << false;
    QTest::newRow("one application: at once") << calc << false << calc << false;
    // Two applications and no wait yet: no candidate is given, so neither is picked too early. The
    // next row has the same input after the wait and gets both, with no second wait.
    QTest::newRow("several: wait for the real class") << both << false << QStringList{} << true;
    QTest::newRow("several, after the while: any of them") << both << true << both << false;
}

void TestWindowMatcher::processFallback() {
    QFETCH(QStringList, processApps);
    QFETCH(bool, waited);
    QFETCH(QStringList, candidates);
    QFETCH(bool, wait);
    // The leading :: reaches the free function, which the slot of the same name hides. The extra
    // parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(::processFallback(processApps, waited), (ProcessFallback{candidates, wait}));
}

// Runs on a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestWindowMatcher)
#include "test_window_matcher.moc"
