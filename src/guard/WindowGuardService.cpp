#include "guard/WindowGuardService.h"

#include "platform/LogCategories.h"

#include <QSet>
#include <limits>

WindowGuardService::WindowGuardService(Workspace& workspace) : workspace_(workspace) {}

WindowGuardService::~WindowGuardService() { stopObserving(); }

void WindowGuardService::startObserving(const GuardState& state) {
    disconnectWorkspace();
    state_ = &state;
    handPolicy();
    // The workspace has enforced the policy on each event by the time it reports it; what is
    // left here is the count. Direct: it is recounted for the turn that changed it.
    for (const auto signal :
         {&Workspace::applicationLaunched, &Workspace::applicationActivated, &Workspace::applicationShownChanged})
        connect(&workspace_, signal, this, &WindowGuardService::handleReport, Qt::DirectConnection);
}

void WindowGuardService::stopObserving() {
    disconnectWorkspace();
    state_ = nullptr;
    // Also when it never observed: a Guard stored off still tells the workspace, which may find
    // what an earlier run left behind.
    workspace_.setGuardPolicy(GuardPolicy());
}

GuardPolicy WindowGuardService::policy() const {
    return state_ ? GuardPolicy(state_->guardEnabled(), state_->guardedBundleIDs()) : GuardPolicy();
}

// The workspace enforces the Guard where the windows are: it gets the switch and the list as the
// state has them now.
void WindowGuardService::handPolicy() {
    if (state_)
        workspace_.setGuardPolicy(policy());
}

void WindowGuardService::disconnectWorkspace() { disconnect(&workspace_, nullptr, this, nullptr); }

// A guarded window appeared, came to the front, or was hidden or shown: the visible count may
// have changed (the window manager answers a hide after the hide returns).
void WindowGuardService::handleReport(const std::optional<RunningApplication>& app) {
    if (app && state_ && policy().guards(app->desktopId))
        emit guardedShownChanged();
}

void WindowGuardService::hideApplication(const QString& desktopId) {
    for (const RunningApplication& app : workspace_.runningApplications(desktopId)) {
        if (!workspace_.isHidden(app)) {
            qCDebug(lcGuard) << "hiding" << desktopId << "instance" << app.instanceKey << "pid" << app.pid;
            workspace_.hide(app);
        }
    }
}

void WindowGuardService::hideAll(const QStringList& desktopIds) {
    // The service hides everything again whenever the list changes: the agent follows first.
    handPolicy();
    for (const QString& id : desktopIds)
        hideApplication(id);
}

int WindowGuardService::countVisible(const QStringList& desktopIds) {
    if (desktopIds.isEmpty())
        return 0;
    const GuardPolicy listed(true, desktopIds);
    const std::optional<QList<OnScreenWindow>> windows = workspace_.onScreenWindows();
    if (!windows) {
        if (!windowListUnreadable_)
            qCWarning(lcGuard) << "the window list cannot be read: guarded windows on screen cannot be counted";
        windowListUnreadable_ = true;
        return 0;
    }
    windowListUnreadable_ = false;

    QSet<QString> visible;
    for (const OnScreenWindow& window : *windows) {
        if (!window.ordinary || !*window.ordinary)
            continue;
        // The window's application, where the desktop knows it, whether or not its process is
        // known (a client may set no _NET_WM_PID, and the X server knows local clients only).
        std::optional<RunningApplication> app = window.owner;
        if (!app && window.pid && *window.pid > 0 && *window.pid <= std::numeric_limits<qint32>::max())
            app = workspace_.runningApplication(*window.pid);
        if (!app || !listed.guards(app->desktopId))
            continue;
        if (workspace_.isHidden(*app))
            continue;
        if (window.opacity && *window.opacity < 0.01)
            continue;
        visible.insert(canonicalDesktopId(app->desktopId));
    }
    return int(visible.size());
}
