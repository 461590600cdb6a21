#pragma once

#include "platform/Workspace.h"

#include <QStringList>
#include <memory>
#include <optional>

// Hides guarded applications, hides them again when they launch or come to the front, and
// counts how many of them still show a window. Holds its own copy of the Guard switch and the
// guarded list; the service sets them and decides when to observe.
class WindowGuardService {
public:
    explicit WindowGuardService(Workspace& workspace);
    ~WindowGuardService();
    WindowGuardService(const WindowGuardService&) = delete;
    WindowGuardService& operator=(const WindowGuardService&) = delete;

    // The process-wide guard on this desktop's workspace.
    static WindowGuardService& shared();

    bool guardEnabled = false;
    QStringList guardedBundleIDs;

    void startObserving();
    void stopObserving();
    bool isObserving() const { return launchObserver_.has_value() && activateObserver_.has_value(); }

    void hideApplication(const QString& bundleID);
    void hideAll(const QStringList& bundleIDs);
    int countVisible(const QStringList& bundleIDs);

    bool canHideWindows() const { return workspace_.canHideWindows(); }
    QString cannotHideReason() const { return workspace_.cannotHideReason(); }

private:
    void removeObservers();
    void handleWorkspaceEvent(const std::optional<RunningApplication>& app);

    Workspace& workspace_;
    std::optional<Workspace::ObserverToken> launchObserver_;
    std::optional<Workspace::ObserverToken> activateObserver_;
    // Handlers hold this weakly, so a registration never outlives or keeps the guard.
    std::shared_ptr<WindowGuardService*> self_ = std::make_shared<WindowGuardService*>(this);
};
