#pragma once

#include "platform/ShellPlatform.h"

#include <QtGlobal>
#include <functional>
#include <optional>

class AppGroupStore;
class MainThreadScheduler;
class QWidget;
class VelmoraService;
class WindowLifecycleManager;
struct SharedState;

using TaskbarPresence = ShellPlatform::TaskbarPresence;

// The process-level decisions, as plain functions of what they depend on.
namespace delegate_rules {

// Right after launch: a start by the user makes the program an ordinary taskbar application;
// a start at login leaves it as it started.
std::optional<TaskbarPresence> policyWhenLaunchFinished(bool launchedAsLoginItem);
// One turn later: a start at login that found the Guard running goes to the tray.
std::optional<TaskbarPresence> policyInDeferredLaunchStep(bool launchedAsLoginItem, bool isGuardActive);
// Closing the main window of a start at login, with the Guard stored on, goes back to the tray.
std::optional<TaskbarPresence> policyWhenMainWindowCloses(bool storedGuardEnabled, bool launchedAsLoginItem);

// With the Guard stored on, the program stays when its last window closes.
bool shouldTerminateAfterLastWindowClosed(const SharedState& stored);
// A quit is refused only while both the Guard and App Quit Protection are stored on.
bool shouldRefuseQuit(const SharedState& stored);

// Whether a closing window is the main window: the recorded one when there is one, otherwise
// any visible window.
bool isMainWindow(const QWidget* closing, const QWidget* recordedMainWindow, bool closingIsVisible);

}  // namespace delegate_rules

// Receives the program's application-level events and makes its process-level decisions.
// Keeps no state of its own: the quit decisions read the stored record afresh every time.
class AppDelegate {
public:
    enum class TerminateReply { TerminateNow, Cancel };

    static inline const char* const quitRefusedMessage = QT_TRANSLATE_NOOP("AppDelegate", "Turn off Guard first");
    static inline const char* const quitRefusedInformativeText =
        QT_TRANSLATE_NOOP("AppDelegate", "App Quit Protection is on. Turn off Guard before quitting Velmora.");

    // launchedAsLoginItem: the memoised answer; first read in applicationDidFinishLaunching.
    AppDelegate(AppGroupStore& store, VelmoraService& service, WindowLifecycleManager& windows, ShellPlatform& platform,
                MainThreadScheduler& scheduler, std::function<bool()> launchedAsLoginItem);

    void applicationDidFinishLaunching();
    bool applicationShouldTerminateAfterLastWindowClosed();
    bool applicationShouldHandleReopen(bool hasVisibleWindows);
    void applicationDidBecomeActive();
    // Reads the stored record once. A refusal shows its alert unless mayShowAlert (asked only
    // then) says no dialog may show now.
    TerminateReply applicationShouldTerminate(const std::function<bool()>& mayShowAlert = {});
    void mainWindowWillClose(QWidget* window);

    bool launchedAsLoginItem() const { return launchedAsLoginItem_(); }

private:
    void setPolicy(std::optional<TaskbarPresence> policy);

    AppGroupStore& store_;
    VelmoraService& service_;
    WindowLifecycleManager& windows_;
    ShellPlatform& platform_;
    MainThreadScheduler& scheduler_;
    std::function<bool()> launchedAsLoginItem_;
};
