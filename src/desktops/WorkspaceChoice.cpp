/*
 * Turns the session's environment and bus names into a connected Wayland backend in three steps:
 * the facts are read, a backend is chosen from them, and that backend is connected. The choice
 * depends on the passed facts alone, so equal facts give the same answer without a bus or a
 * compositor. Connecting comes last and may still yield nullptr, which the caller has to handle.
 */
#include "desktops/WorkspaceChoice.h"

#include "session/BusDaemon.h"

#include "gnome/GnomeShellWorkspace.h"
#include "kwin/KWinWorkspace.h"
#include "sway/SwayWorkspace.h"
#include "wlroots/ForeignToplevelWorkspace.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

namespace {

const QString kwinName = QStringLiteral("org.kde.KWin");
const QString gnomeShellName = QStringLiteral("org.gnome.Shell");

// Compares whole elements of the colon-separated list, ignoring case: "ubuntu:GNOME" names GNOME,
// while "GNOME-Classic" alone does not.
bool desktopIs(const SessionFacts& session, QLatin1String name) {
    const QStringList desktops = session.currentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return std::any_of(desktops.cbegin(), desktops.cend(),
                       [&](const QString& d) { return d.compare(name, Qt::CaseInsensitive) == 0; });
}

}  // namespace

WorkspaceBackend chooseWorkspaceBackend(const SessionFacts& session) {
    // A Wayland display settles the question before DISPLAY is looked at, since XWayland sets
    // DISPLAY inside a Wayland session too.
    if (session.waylandDisplay.isEmpty())
        return session.display.isEmpty() ? WorkspaceBackend::None : WorkspaceBackend::X11;

    const bool kwin = session.sessionBusNames.contains(kwinName);
    const bool shell = session.sessionBusNames.contains(gnomeShellName);
    const bool sway = !session.swaySock.isEmpty();
    // The bus says which compositors run; where several could claim the session (a nested
    // compositor, a stale variable), the desktop the session names decides.
    if (kwin && desktopIs(session, QLatin1String("KDE")))
        return WorkspaceBackend::KWin;
    if (shell && desktopIs(session, QLatin1String("GNOME")))
        return WorkspaceBackend::GnomeShell;
    if (sway && desktopIs(session, QLatin1String("sway")))
        return WorkspaceBackend::Sway;
    // A sway socket outranks bus names that the session's desktop does not confirm: with KWin on
    // the bus, SWAYSOCK set and no desktop named, the answer is Sway.
    if (sway)
        return WorkspaceBackend::Sway;
    // A lone bus name is enough here, even if the desktop list is empty or names something else.
    if (kwin && !shell)
        return WorkspaceBackend::KWin;
    if (shell && !kwin)
        return WorkspaceBackend::GnomeShell;
    // Both shells and nothing to tell them apart: neither lists windows the wlroots way either.
    if (shell && kwin)
        return WorkspaceBackend::None;
    // Reached only when there is neither a sway socket nor one of the two bus names.
    return WorkspaceBackend::ForeignToplevel;
}

SessionFacts readSessionFacts() {
    SessionFacts session;
    session.waylandDisplay = qEnvironmentVariable("WAYLAND_DISPLAY");
    session.display = qEnvironmentVariable("DISPLAY");
    session.currentDesktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
    session.swaySock = qEnvironmentVariable("SWAYSOCK");
    // The choice reads bus names only under Wayland, so an X11 session is spared the bus
    // connection. Without a connected bus the list stays empty, as if neither compositor ran.
    if (!session.waylandDisplay.isEmpty()) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (bus.isConnected()) {
            for (const QString& name : {kwinName, gnomeShellName})
                if (busNameOwner(bus, name))
                    session.sessionBusNames.append(name);
        }
    }
    return session;
}

std::unique_ptr<Workspace> makeWaylandWorkspace(WorkspaceBackend backend, std::function<QList<DesktopAppInfo>()> apps) {
    switch (backend) {
    case WorkspaceBackend::KWin:
        return KWinWorkspace::connect(QDBusConnection::sessionBus(), std::move(apps));
    case WorkspaceBackend::Sway:
        return SwayWorkspace::connect(qEnvironmentVariable("SWAYSOCK"), std::move(apps));
    case WorkspaceBackend::GnomeShell:
        return GnomeShellWorkspace::connect(QDBusConnection::sessionBus(), std::move(apps));
    case WorkspaceBackend::ForeignToplevel:
        return ForeignToplevelWorkspace::connect(std::move(apps));
    // X11 is built by makeDesktopWorkspace itself, so it ends in nullptr here just as None does.
    case WorkspaceBackend::X11:
    case WorkspaceBackend::None:
        break;
    }
    return nullptr;
}
