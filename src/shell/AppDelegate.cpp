/*
 * Turns application events into decisions about taskbar presence, quitting and showing the window.
 * The functions in delegate_rules depend only on their arguments; the AppDelegate methods gather
 * those from the store, the service and the platform, then carry out the answer. An empty optional
 * means "leave the presence as it is" and passes through setPolicy without effect. Launch takes
 * two steps, the second posted to the scheduler because it depends on whether the Guard is running
 * by then.
 */
#include "shell/AppDelegate.h"

#include "guard/VelmoraService.h"
#include "platform/MainThreadScheduler.h"
#include "shell/WindowLifecycleManager.h"
#include "state/AppGroupStore.h"

#include <QCoreApplication>
#include <QWidget>

namespace delegate_rules {

std::optional<TaskbarPresence> policyWhenLaunchFinished(bool launchedAsLoginItem) {
    if (launchedAsLoginItem)
        return std::nullopt;
    return TaskbarPresence::OnTaskbar;
}

std::optional<TaskbarPresence> policyInDeferredLaunchStep(bool launchedAsLoginItem, bool isGuardActive) {
    if (launchedAsLoginItem && isGuardActive)
        return TaskbarPresence::TrayOnly;
    return std::nullopt;
}

std::optional<TaskbarPresence> policyWhenMainWindowCloses(bool storedGuardEnabled, bool launchedAsLoginItem) {
    // Both must hold: after a start by the user, closing the window leaves the taskbar presence
    // unchanged even with the Guard stored on.
    if (storedGuardEnabled && launchedAsLoginItem)
        return TaskbarPresence::TrayOnly;
    return std::nullopt;
}

bool shouldTerminateAfterLastWindowClosed(const SharedState& stored) { return !stored.guardEnabled; }

bool shouldRefuseQuit(const SharedState& stored) { return stored.guardEnabled && stored.appQuitProtectionEnabled; }

bool isMainWindow(const QWidget* closing, const QWidget* recordedMainWindow, bool closingIsVisible) {
    if (!closing)
        return false;
    // Once a window is recorded, visibility no longer counts: another visible window closing
    // beside it gives false.
    if (recordedMainWindow)
        return closing == recordedMainWindow;
    return closingIsVisible;
}

}  // namespace delegate_rules

using namespace delegate_rules;

AppDelegate::AppDelegate(AppGroupStore& store, VelmoraService& service, WindowLifecycleManager& windows,
                         ShellPlatform& platform, MainThreadScheduler& scheduler,
                         std::function<bool()> launchedAsLoginItem)
    : store_(store), service_(service), windows_(windows), platform_(platform), scheduler_(scheduler),
      launchedAsLoginItem_(std::move(launchedAsLoginItem)) {}

void AppDelegate::setPolicy(std::optional<TaskbarPresence> policy) {
    if (policy)
        platform_.setTaskbarPresence(*policy);
}

void AppDelegate::applicationDidFinishLaunching() {
    setPolicy(policyWhenLaunchFinished(launchedAsLoginItem()));
    platform_.observeWindowWillClose([this](QWidget* window) { mainWindowWillClose(window); });
    // The service has applied the start-up setting by the time this runs.
    scheduler_.post([this] { setPolicy(policyInDeferredLaunchStep(launchedAsLoginItem(), service_.isGuardActive())); });
}

bool AppDelegate::applicationShouldTerminateAfterLastWindowClosed() {
    return shouldTerminateAfterLastWindowClosed(store_.load());
}

bool AppDelegate::applicationShouldHandleReopen(bool hasVisibleWindows) {
    // With a window already visible nothing is opened; the answer is true either way.
    if (!hasVisibleWindows)
        windows_.showMainWindow();
    return true;
}

void AppDelegate::applicationDidBecomeActive() {
    service_.refreshLaunchAtLoginStatus();
    // Coming back from the desktop's settings, where the user may have switched our extension on.
    service_.refreshHidingSupport();
}

AppDelegate::TerminateReply AppDelegate::applicationShouldTerminate(const std::function<bool()>& mayShowAlert) {
    // With either setting off, the quit is allowed here and mayShowAlert is never called.
    if (!shouldRefuseQuit(store_.load()))
        return TerminateReply::TerminateNow;
    // An empty function counts as leave to show the alert. When leave is denied the quit is still
    // refused, only without the warning.
    if (mayShowAlert && !mayShowAlert())
        return TerminateReply::Cancel;
    platform_.showWarning(QCoreApplication::translate("AppDelegate", quitRefusedMessage),
                          QCoreApplication::translate("AppDelegate", quitRefusedInformativeText));
    return TerminateReply::Cancel;
}

void AppDelegate::mainWindowWillClose(QWidget* window) {
    if (!window)
        return;
    // Without this check, closing a secondary window could send the program to the tray while its
    // main window is still open.
    if (!isMainWindow(window, windows_.mainWindow.data(), platform_.isVisible(window)))
        return;
    setPolicy(policyWhenMainWindowCloses(store_.load().guardEnabled, launchedAsLoginItem()));
}
