#include "desktopfile/WindowMatcher.h"

#include <QTest>

namespace {

// A small desktop as a user might have it installed.
QList<DesktopAppInfo> installedApps() {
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
    };
}

} // namespace

class TestWindowMatcher : public QObject {
    Q_OBJECT
private slots:
    void matches_data();
    void matches();
};

void TestWindowMatcher::matches_data() {
    QTest::addColumn<WindowEvidence>("window");
    QTest::addColumn<QString>("expected");  // empty: no match

    auto w = [] { return WindowEvidence{}; };
    WindowEvidence e;

    e = w(); e.gtkApplicationId = "org.gnome.Evolution"; e.wmClassInstance = "xterm";
    QTest::newRow("GTK application id beats WM_CLASS") << e << "org.gnome.Evolution";

    e = w(); e.gtkApplicationId = "org.example.NotInstalled"; e.wmClassInstance = "xterm";
    QTest::newRow("unknown GTK id falls through") << e << "xterm";

    e = w(); e.kdeDesktopFile = "org.kde.okular"; e.wmClassInstance = "okular";
    QTest::newRow("KDE desktop file") << e << "org.kde.okular";

    e = w(); e.kdeDesktopFile = "/usr/share/applications/org.kde.okular.desktop";
    QTest::newRow("KDE desktop file as a path") << e << "org.kde.okular";

    e = w(); e.transientParentMatch = QString("gimp"); e.wmClassInstance = "xterm";
    QTest::newRow("transient window follows its parent") << e << "gimp";

    e = w(); e.sandboxId = "com.spotify.Client"; e.wmClassInstance = "spotify";
    e.executable = "/app/extra/spotify";
    QTest::newRow("flatpak id") << e << "com.spotify.Client";

    e = w(); e.sandboxId = "keepassxc_keepassxc"; e.wmClassInstance = "keepassxc";
    QTest::newRow("snap id") << e << "keepassxc_keepassxc";

    e = w(); e.wmClassInstance = "evolution"; e.wmClassClass = "Evolution";
    QTest::newRow("WM_CLASS instance vs StartupWMClass") << e << "org.gnome.Evolution";

    e = w(); e.wmClassInstance = "code"; e.wmClassClass = "Code";
    QTest::newRow("shared StartupWMClass: exact id wins") << e << "Code";

    e = w(); e.wmClassInstance = "soffice"; e.wmClassClass = "libreoffice-calc";
    QTest::newRow("WM_CLASS class vs StartupWMClass") << e << "libreoffice-calc";

    e = w(); e.wmClassInstance = "firefox-esr"; e.wmClassClass = "Firefox-esr";
    QTest::newRow("StartupWMClass before executable") << e << "firefox-esr";

    e = w(); e.wmClassInstance = "xterm"; e.wmClassClass = "XTerm";
    QTest::newRow("WM_CLASS instance as file ID") << e << "xterm";

    e = w(); e.wmClassInstance = "Signal Desktop"; e.wmClassClass = "Signal Desktop";
    QTest::newRow("WM_CLASS lower-cased, spaces as dashes") << e << "signal-desktop";

    e = w(); e.wmClassInstance = "XTERM";
    QTest::newRow("upper-case class lower-cased") << e << "xterm";

    e = w(); e.pid = 4242; e.launchedDesktopFile = "/usr/share/applications/gimp.desktop";
    e.launchedDesktopFilePid = 4242; e.wmClassInstance = "gimp-2.10";
    QTest::newRow("launch environment of this process") << e << "gimp";

    e = w(); e.pid = 4243; e.launchedDesktopFile = "/usr/share/applications/gimp.desktop";
    e.launchedDesktopFilePid = 4242; e.wmClassInstance = "inherited";
    QTest::newRow("launch environment inherited from a parent") << e << "";

    e = w(); e.launchedDesktopFile = "/usr/share/applications/gimp.desktop";
    QTest::newRow("launch environment without any pid") << e << "";

    e = w(); e.executable = "/usr/bin/gimp-2.10";
    QTest::newRow("executable base name vs Exec name") << e << "gimp";

    e = w(); e.executable = "/opt/Signal/signal-desktop"; e.wmClassInstance = "other";
    QTest::newRow("executable path vs absolute Exec") << e << "signal-desktop";

    e = w(); e.executable = "/usr/local/bin/signal-desktop";
    QTest::newRow("absolute Exec needs the same path") << e << "";

    e = w(); e.executable = "/usr/bin/vlc";
    QTest::newRow("executable: shown entry preferred") << e << "vlc";

    // A runtime runs whatever program it is given: its executable does not tell the application.
    e = w(); e.executable = "/usr/bin/python3"; e.wmClassInstance = "other-tool";
    QTest::newRow("executable: python is not one application") << e << "";

    e = w(); e.executable = "/usr/bin/python3.11";
    QTest::newRow("executable: versioned runtime, absolute Exec") << e << "";

    e = w(); e.executable = "/usr/lib/jvm/java-17-openjdk-amd64/bin/java"; e.wmClassInstance = "sun-awt-X11-XFramePeer";
    QTest::newRow("executable: java is not one application") << e << "";

    e = w(); e.executable = "/usr/bin/bash";
    QTest::newRow("executable: a shell is not one application") << e << "";

    e = w(); e.executable = "/usr/bin/python3"; e.wmClassInstance = "org.example.PyTool";
    QTest::newRow("runtime: other evidence still matches") << e << "org.example.PyTool";

    e = w(); e.wmClassInstance = "unknown"; e.wmClassClass = "Unknown";
    QTest::newRow("no evidence for any entry") << e << "";

    QTest::newRow("nothing known") << w() << "";
}

void TestWindowMatcher::matches() {
    QFETCH(WindowEvidence, window);
    QFETCH(QString, expected);
    const std::optional<QString> match = matchWindow(window, installedApps());
    QCOMPARE(match.value_or(QString()), expected);
    QCOMPARE(match.has_value(), !expected.isEmpty());
}

Q_DECLARE_METATYPE(WindowEvidence)

QTEST_GUILESS_MAIN(TestWindowMatcher)
#include "test_window_matcher.moc"
