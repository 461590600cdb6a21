#pragma once

#include "platform/Workspace.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class VelmoraApp;

// The Guard's switch and list, read where their one owner (the service) keeps them.
class GuardState {
public:
    virtual ~GuardState() = default;
    virtual bool guardEnabled() const = 0;
    virtual QStringList guardedBundleIDs() const = 0;
};

// Hides guarded applications, hides them again when they launch or come to the front, and
// counts how many of them still show a window. Keeps no copy of the Guard: while observing it
// reads the switch and the list from the state it was handed, so they are never out of step.
class WindowGuardService {
public:
    explicit WindowGuardService(Workspace& workspace);
    ~WindowGuardService();
    WindowGuardService(const WindowGuardService&) = delete;
    WindowGuardService& operator=(const WindowGuardService&) = delete;


    // Launches and activations of applications the state guards are hidden until
    // stopObserving(). The state must outlive the observation.
    void startObserving(const GuardState& state);
    void stopObserving();
    bool isObserving() const { return launchObserver_.has_value() && activateObserver_.has_value(); }

    void hideApplication(const QString& bundleID);
    void hideAll(const QStringList& bundleIDs);
    int countVisible(const QStringList& bundleIDs);

    // While observing: a window of a guarded application was minimised or shown again, so the
    // visible count may have changed (the window manager answers a hide after the hide returns).
    std::function<void()> onGuardedShownChanged;

    bool canHideWindows() const { return workspace_.canHideWindows(); }
    QString cannotHideReason() const { return workspace_.cannotHideReason(); }
    HidingSetup hidingSetup() const { return workspace_.hidingSetup(); }
    bool installHidingSupport() { return workspace_.installHidingSupport(); }

private:
    void removeObservers();
    void handPolicy();
    void handleWorkspaceEvent(const std::optional<RunningApplication>& app);
    void handleReassign(const std::optional<RunningApplication>& app);
    void handleShownChanged(const std::optional<RunningApplication>& app);


    Workspace& workspace_;
    const GuardState* state_ = nullptr;
    std::optional<Workspace::ObserverToken> launchObserver_;
    std::optional<Workspace::ObserverToken> activateObserver_;
    std::optional<Workspace::ObserverToken> reassignObserver_;
    std::optional<Workspace::ObserverToken> shownObserver_;
    bool windowListUnreadable_ = false;  // warned once until it can be read again
    // Handlers hold this weakly, so a registration never outlives or keeps the guard.
    std::shared_ptr<WindowGuardService*> self_ = std::make_shared<WindowGuardService*>(this);
};
