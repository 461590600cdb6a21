#pragma once

#include "guard/GuardState.h"
#include "platform/Workspace.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <optional>

// Hides guarded applications, hides them again when they launch or come to the front, and
// counts how many of them still show a window. Keeps no copy of the Guard: while observing it
// reads the switch and the list from the state it was handed, so they are never out of step.
class WindowGuardService : public QObject {
    Q_OBJECT
public:
    explicit WindowGuardService(Workspace& workspace);
    ~WindowGuardService() override;

    // Launches and activations of applications the state guards are hidden until
    // stopObserving(). The state must outlive the observation.
    void startObserving(const GuardState& state);
    void stopObserving();
    bool isObserving() const { return state_ != nullptr; }

    void hideApplication(const QString& desktopId);
    void hideAll(const QStringList& desktopIds);
    int countVisible(const QStringList& desktopIds);

    bool canHideWindows() const { return workspace_.canHideWindows(); }
    QString cannotHideReason() const { return workspace_.cannotHideReason(); }
    HidingSetup hidingSetup() const { return workspace_.hidingSetup(); }
    bool installHidingSupport() { return workspace_.installHidingSupport(); }

signals:
    // While observing: a window of a guarded application was minimised or shown again, so the
    // visible count may have changed (the window manager answers a hide after the hide returns).
    void guardedShownChanged();

private:
    void disconnectWorkspace();
    void handPolicy();
    void handleWorkspaceEvent(const std::optional<RunningApplication>& app);
    void handleReassign(const std::optional<RunningApplication>& app);
    void handleShownChanged(const std::optional<RunningApplication>& app);

    Workspace& workspace_;
    const GuardState* state_ = nullptr;
    bool windowListUnreadable_ = false;  // warned once until it can be read again
};
