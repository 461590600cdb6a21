#include "guard/WindowGuardService.h"

#include <QSet>
#include <limits>

WindowGuardService::WindowGuardService(Workspace& workspace) : workspace_(workspace) {}

WindowGuardService::~WindowGuardService() { stopObserving(); }

WindowGuardService& WindowGuardService::shared() {
    Q_ASSERT(shared_);
    return *shared_;
}

void WindowGuardService::startObserving(const GuardState& state) {
    stopObserving();
    state_ = &state;
    std::weak_ptr<WindowGuardService*> weak = self_;
    auto handler = [weak](const std::optional<RunningApplication>& app) {
        if (auto guard = weak.lock())
            (*guard)->handleWorkspaceEvent(app);
    };
    launchObserver_ = workspace_.addObserver(Workspace::Event::Launch, handler);
    activateObserver_ = workspace_.addObserver(Workspace::Event::Activate, handler);
}

void WindowGuardService::stopObserving() {
    if (launchObserver_) {
        workspace_.removeObserver(*launchObserver_);
        launchObserver_.reset();
    }
    if (activateObserver_) {
        workspace_.removeObserver(*activateObserver_);
        activateObserver_.reset();
    }
    state_ = nullptr;
}

void WindowGuardService::handleWorkspaceEvent(const std::optional<RunningApplication>& app) {
    if (!app || app->bundleIdentifier.isEmpty())
        return;
    if (state_ && state_->guardEnabled() && state_->guardedBundleIDs().contains(app->bundleIdentifier))
        hideApplication(app->bundleIdentifier);
}

void WindowGuardService::hideApplication(const QString& bundleID) {
    for (const RunningApplication& app : workspace_.runningApplications(bundleID)) {
        if (!workspace_.isHidden(app))
            workspace_.hide(app);
    }
}

void WindowGuardService::hideAll(const QStringList& bundleIDs) {
    for (const QString& id : bundleIDs)
        hideApplication(id);
}

int WindowGuardService::countVisible(const QStringList& bundleIDs) {
    if (bundleIDs.isEmpty())
        return 0;
    const QSet<QString> listed(bundleIDs.cbegin(), bundleIDs.cend());
    const std::optional<QList<OnScreenWindow>> windows = workspace_.onScreenWindows();
    if (!windows)
        return 0;

    QSet<QString> visible;
    for (const OnScreenWindow& window : *windows) {
        if (!window.layer || *window.layer != 0)
            continue;
        if (!window.ownerPID || *window.ownerPID < std::numeric_limits<qint32>::min()
            || *window.ownerPID > std::numeric_limits<qint32>::max())
            continue;
        const std::optional<RunningApplication> app =
            window.owner ? window.owner : workspace_.runningApplication(*window.ownerPID);
        if (!app || app->bundleIdentifier.isEmpty())
            continue;
        if (!listed.contains(app->bundleIdentifier))
            continue;
        if (workspace_.isHidden(*app))
            continue;
        if (window.alpha && *window.alpha < 0.01)
            continue;
        visible.insert(app->bundleIdentifier);
    }
    return int(visible.size());
}
