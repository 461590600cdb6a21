/*
 * Checks which window backend is chosen for a session, and the reason given when none can hide
 * windows. Each row builds a set of session facts, passes it through the choice function and
 * compares the one backend that comes back. The facts are plain values written in the table, so no
 * compositor or bus has to run. The rows with conflicting facts fix the precedence between
 * displays, desktop name, sway socket and bus names.
 */
#include "desktops/WorkspaceChoice.h"
#include "platform/UnavailableWorkspace.h"

#include <QTest>

Q_DECLARE_METATYPE(WorkspaceBackend)
Q_DECLARE_METATYPE(SessionFacts)

class TestWorkspaceChoice : public QObject {
    Q_OBJECT
private slots:
    void chooses_data() {
        QTest::addColumn<SessionFacts>("session");
        QTest::addColumn<WorkspaceBackend>("expected");
        const QStringList kwin{QStringLiteral("org.kde.KWin")};
        const QStringList shell{QStringLiteral("org.gnome.Shell")};
        const QStringList both = kwin + shell;
        // Four of the five arguments are strings, so swapping two still compiles: the order is
        // Wayland display, X display, desktop, sway socket, bus names.
        auto s = [](QString wayland, QString display, QString desktop, QString sway, QStringList names) {
            return SessionFacts{wayland, display, desktop, sway, names};
        };
        QTest::newRow("X11 session") << s("", ":0", "XFCE", "", {}) << WorkspaceBackend::X11;
        // KWin's name is on the bus here too, but without a Wayland display the X11 backend is
        // expected.
        QTest::newRow("X11 session of KDE") << s("", ":0", "KDE", "", kwin) << WorkspaceBackend::X11;
        QTest::newRow("console") << s("", "", "", "", {}) << WorkspaceBackend::None;
        // Both displays are set, and the Wayland one wins over the X display.
        QTest::newRow("Plasma on Wayland") << s("wayland-0", ":1", "KDE", "", kwin) << WorkspaceBackend::KWin;
        QTest::newRow("GNOME on Wayland") << s("wayland-0", ":0", "GNOME", "", shell) << WorkspaceBackend::GnomeShell;
        // The desktop value is a colon-separated list, and GNOME has to be found although it comes
        // second.
        QTest::newRow("Ubuntu's GNOME") << s("wayland-0", ":0", "ubuntu:GNOME", "", shell)
                                        << WorkspaceBackend::GnomeShell;
        QTest::newRow("sway") << s("wayland-1", "", "sway", "/run/user/1000/sway-ipc.sock", {})
                              << WorkspaceBackend::Sway;
        QTest::newRow("sway, desktop unset") << s("wayland-1", "", "", "/run/sway.sock", {}) << WorkspaceBackend::Sway;
        QTest::newRow("KWin on the bus, desktop unset") << s("wayland-0", "", "", "", kwin) << WorkspaceBackend::KWin;
        QTest::newRow("both shells on the bus: the desktop decides")
            << s("wayland-0", "", "GNOME", "", both) << WorkspaceBackend::GnomeShell;
        // With two candidates and no desktop name to settle it, the answer is no backend instead
        // of a pick between them.
        QTest::newRow("both shells, no desktop") << s("wayland-0", "", "", "", both) << WorkspaceBackend::None;
        // Whether the compositor lists its windows the wlroots way only it can tell: the
        // connection asks it, and falls back to hiding nothing.
        QTest::newRow("desktop says KDE, KWin not running")
            << s("wayland-0", "", "KDE", "", {}) << WorkspaceBackend::ForeignToplevel;
        // The socket and the desktop name agree on sway, which outweighs the KWin name on the bus.
        QTest::newRow("sway nested in Plasma")
            << s("wayland-1", "", "sway", "/run/sway.sock", kwin) << WorkspaceBackend::Sway;
        // The reverse case: the socket variable is still set, but the desktop name and the bus
        // both point to KWin, so the socket alone must not decide.
        QTest::newRow("Plasma with a stale SWAYSOCK")
            << s("wayland-0", "", "KDE", "/run/sway.sock", kwin) << WorkspaceBackend::KWin;
        QTest::newRow("another compositor with XWayland")
            << s("wayland-0", ":0", "Hyprland", "", {}) << WorkspaceBackend::ForeignToplevel;
        QTest::newRow("labwc") << s("wayland-0", "", "labwc:wlroots", "", {}) << WorkspaceBackend::ForeignToplevel;
        // Lower-case kde must still match.
        QTest::newRow("desktop name in another case") << s("wayland-0", "", "kde", "", kwin) << WorkspaceBackend::KWin;
    }
    void chooses() {
        QFETCH(SessionFacts, session);
        QFETCH(WorkspaceBackend, expected);
        QCOMPARE(chooseWorkspaceBackend(session), expected);
    }

    void reasonWhenNothingFits() {
        // Compares the whole sentence, so any change of wording has to be made here too.
        QCOMPARE(UnavailableWorkspace().cannotHideReason(),
                 QStringLiteral("This desktop doesn't let Velmora hide windows"));
    }
};

QTEST_GUILESS_MAIN(TestWorkspaceChoice)
#include "test_workspace_choice.moc"
