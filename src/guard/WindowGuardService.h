#pragma once

#include "guard/GuardState.h"
#include "platform/Workspace.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <optional>

// Hands the Guard to the workspace, which enforces it where the windows are; hides guarded
// applications when asked (the Guard switched on, the list changed), and counts how many of them
// still show a window. Keeps no copy of the Guard: while observing it reads the switch and the
// list from the state it was handed, so they are never out of step.
class WindowGuardService : public QObject {
    Q_OBJECT
public:
    explicit WindowGuardService(Workspace& workspace);
    ~WindowGuardService() override;

    // The workspace follows the state's Guard until stopObserving(). The state must outlive the
    // observation.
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
    // While observing: a window of a guarded application appeared, came to the front, or was
    // minimised or shown again, so the visible count may have changed.
    void guardedShownChanged();

private:
    void disconnectWorkspace();
    GuardPolicy policy() const;
    void handPolicy();
    void handleReport(const std::optional<RunningApplication>& app);

    Workspace& workspace_;
    const GuardState* state_ = nullptr;
    bool windowListUnreadable_ = false;  // warned once until it can be read again
};
