#include "platform/linux/DesktopWorkspace.h"

#include "platform/linux/X11Workspace.h"
#include "platform/linux/wayland/MirroredWorkspace.h"
#include "platform/linux/wayland/WorkspaceChoice.h"

#include <QByteArray>

namespace {

// A desktop whose windows we cannot reach: nothing runs, nothing can be hidden.
class UnavailableWorkspace final : public Workspace {
public:
    bool canHideWindows() const override { return false; }
    QString cannotHideReason() const override { return cannotHideWindowsReason(); }
    QList<RunningApplication> runningApplications(const QString&) override { return {}; }
    std::optional<RunningApplication> runningApplication(qint64) override { return std::nullopt; }
    bool isHidden(const RunningApplication&) override { return false; }
    void hide(const RunningApplication&) override {}
    std::optional<QList<OnScreenWindow>> onScreenWindows() override { return std::nullopt; }
    // The handler is dropped, since no event ever comes from here; tokens still differ, counting
    // up from 1.
    ObserverToken addObserver(Event, Handler) override { return ++next_; }
    void removeObserver(ObserverToken) override {}

private:
    ObserverToken next_ = 0;
};

std::function<QList<DesktopAppInfo>()>& applicationsProvider() {
    static std::function<QList<DesktopAppInfo>()> provider;
    return provider;
}

Workspace* makeWorkspace() {
    const WorkspaceBackend backend = chooseWorkspaceBackend(readSessionFacts());
    if (backend == WorkspaceBackend::X11) {
        // Only an X server we can actually talk to: DISPLAY may name one that is not running.
        if (std::unique_ptr<X11Connection> connection = X11Connection::open())
            return new X11Workspace(std::move(connection), applicationsProvider());
    } else if (std::unique_ptr<Workspace> wayland = makeWaylandWorkspace(backend, applicationsProvider())) {
        return wayland.release();
    }
    // Also reached when the X server cannot be opened: that failure does not go on to try Wayland.
    return new UnavailableWorkspace;
}

} // namespace

void setDesktopApplicationsProvider(std::function<QList<DesktopAppInfo>()> provider) {
    applicationsProvider() = std::move(provider);
}

Workspace& desktopWorkspace() {
    static Workspace* workspace = makeWorkspace();  // lives for the process
    return *workspace;
}

// Creates the workspace if nothing has asked for it yet. The unavailable workspace matches neither
// cast, so for it this does nothing.
void reloadDesktopApplications() {
    if (auto* x11 = dynamic_cast<X11Workspace*>(&desktopWorkspace()))
        x11->reloadApplications();
    else if (auto* mirrored = dynamic_cast<MirroredWorkspace*>(&desktopWorkspace()))
        mirrored->reloadApplications();
}
