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
    // Direct: a guarded window is hidden while the workspace handles the event that showed it.
    connect(&workspace_, &Workspace::applicationLaunched, this, &WindowGuardService::handleWorkspaceEvent,
            Qt::DirectConnection);
    connect(&workspace_, &Workspace::applicationActivated, this, &WindowGuardService::handleWorkspaceEvent,
            Qt::DirectConnection);
    connect(&workspace_, &Workspace::applicationReassigned, this, &WindowGuardService::handleReassign,
            Qt::DirectConnection);
    connect(&workspace_, &Workspace::applicationShownChanged, this, &WindowGuardService::handleShownChanged,
            Qt::DirectConnection);
}

void WindowGuardService::stopObserving() {
    disconnectWorkspace();
    state_ = nullptr;
    // Also when it never observed: a Guard stored off still tells the workspace, which may find
    // what an earlier run left behind.
    workspace_.setGuardPolicy(false, {});
}

// An agent inside the compositor enforces the Guard itself: it gets the switch and the list as
// the state has them now.
void WindowGuardService::handPolicy() {
    if (state_)
        workspace_.setGuardPolicy(state_->guardEnabled(), state_->guardedBundleIDs());
}

void WindowGuardService::disconnectWorkspace() { disconnect(&workspace_, nullptr, this, nullptr); }

void WindowGuardService::handleWorkspaceEvent(const std::optional<RunningApplication>& app) {
    if (!app || app->desktopId.isEmpty())
        return;
    if (state_ && state_->guardEnabled() && state_->guardedBundleIDs().contains(app->desktopId)) {
        qCDebug(lcGuard).nospace() << "guarded application " << app->desktopId << " launched or came to the front (pid "
                                   << app->pid << "): hiding it";
        hideApplication(app->desktopId);
    }
}

// A window hidden as a guarded application's that now names an application the user does not
// guard was hidden by mistake: it is shown again. Named as guarded, it stays hidden.
void WindowGuardService::handleReassign(const std::optional<RunningApplication>& app) {
    if (!app || app->desktopId.isEmpty() || !state_)
        return;
    if (state_->guardEnabled() && state_->guardedBundleIDs().contains(app->desktopId)) {
        hideApplication(app->desktopId);
    } else {
        qCDebug(lcGuard).nospace() << "a window hidden for another application turned out to be " << app->desktopId
                                   << " (pid " << app->pid << "), which is not guarded: showing it again";
        workspace_.restoreReassigned(*app);
    }
}

void WindowGuardService::handleShownChanged(const std::optional<RunningApplication>& app) {
    if (!app || !state_)
        return;
    if (state_->guardEnabled() && state_->guardedBundleIDs().contains(app->desktopId))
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
    const QSet<QString> listed(desktopIds.cbegin(), desktopIds.cend());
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
        if (!window.layer || *window.layer != 0)
            continue;
        // The window's application, where the desktop knows it, whether or not its process is
        // known (a client may set no _NET_WM_PID, and the X server knows local clients only).
        std::optional<RunningApplication> app = window.owner;
        if (!app && window.pid && *window.pid > 0 && *window.pid <= std::numeric_limits<qint32>::max())
            app = workspace_.runningApplication(*window.pid);
        if (!app || app->desktopId.isEmpty())
            continue;
        if (!listed.contains(app->desktopId))
            continue;
        if (workspace_.isHidden(*app))
            continue;
        if (window.opacity && *window.opacity < 0.01)
            continue;
        visible.insert(app->desktopId);
    }
    return int(visible.size());
}
