#include "desktops/DesktopWorkspace.h"

#include "desktops/WorkspaceChoice.h"
#include "platform/UnavailableWorkspace.h"
#include "x11/X11Workspace.h"

namespace {

// Only an X server we can actually talk to: a Wayland session may have DISPLAY unset, or set
// for an X server that is not running.
std::unique_ptr<Workspace> x11Workspace(const InstalledApplicationsProvider& installedApplications) {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return nullptr;
    std::unique_ptr<X11Connection> connection = X11Connection::open();
    if (!connection)
        return nullptr;
    return std::make_unique<X11Workspace>(std::move(connection), installedApplications);
}

}  // namespace

std::unique_ptr<Workspace> makeDesktopWorkspace(InstalledApplicationsProvider installedApplications) {
    const WorkspaceBackend backend = chooseWorkspaceBackend(readSessionFacts());
    if (backend == WorkspaceBackend::X11) {
        if (auto workspace = x11Workspace(installedApplications))
            return workspace;
    } else if (auto workspace = makeWaylandWorkspace(backend, installedApplications)) {
        return workspace;
    }
    return std::make_unique<UnavailableWorkspace>();
}
