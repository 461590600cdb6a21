#pragma once

#include "shell/AppDelegate.h"
#include "shell/WindowLifecycleManager.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class AppGroupStore;
class DesktopNotifier;
class MainThreadScheduler;
class MainWindow;
class QSystemTrayIcon;
class ShellPlatform;
class VelmoraService;
class VelmoraStatusMenu;

// The desktop actions a launcher offers and `velmora --action NAME` reaches.
enum class ShellAction { PrepForRecording, GuardOn, GuardOff };
std::optional<ShellAction> shellActionNamed(const QString& name);

// Whether closing the main window should tell the user the program goes on in the background:
// only where nothing else shows it (no tray), with the Guard on, once per run.
bool shouldNotifyKeptRunning(bool storedGuardEnabled, bool trayAvailable, bool alreadyNotified);

// Whether a start shows the main window: a start at login that finds the Guard running stays
// in the background.
bool presentsMainWindowAtLaunch(bool launchedAsLoginItem, bool isGuardActive);

// The program as the desktop sees it, in one object: it makes the main window and records it,
// keeps the tray and its menu, and owns every way of asking the program to quit. Its named parts
// are the delegate (the process-level decisions), the window-lifecycle manager (brings the window
// back from outside it) and the status menu. Made before the service starts (the delegate exists
// before any of its events); launch() once the service has started.
class DesktopShell : public QObject {
    Q_OBJECT
public:
    using ContentFactory = std::function<QWidget*()>;

    struct Dependencies {
        AppGroupStore& store;
        VelmoraService& service;
        MainThreadScheduler& scheduler;
        ShellPlatform& platform;
        DesktopNotifier& notifier;
        std::function<bool()> launchedAsLoginItem;
        std::function<bool()> trayAvailable;
        ContentFactory makeContent;
    };

    explicit DesktopShell(Dependencies deps, QObject* parent = nullptr);
    ~DesktopShell() override;

    AppDelegate& delegate() { return delegate_; }
    WindowLifecycleManager& windows() { return windows_; }
    // Empty until the window is first opened; the same window from then on.
    MainWindow* mainWindow() const;
    VelmoraStatusMenu* statusMenu() const { return statusMenu_.get(); }
    QSystemTrayIcon* trayIcon() const { return tray_.get(); }

    // Finishes launching: the delegate's launch step, the main window, and right after, the tray.
    void launch();

    // Opens the window with that identifier: the main window is made once and afterwards shown
    // again; other identifiers name no window of this program and are ignored.
    void openWindow(const QString& identifier);

    // Every quit request of the program's own comes here and goes through the delegate, once.
    void requestQuit();
    // A later launch of the program, or the desktop activating it.
    void reopen();
    // False: no such action. Anyone on the session bus can ask for an action as often as it
    // likes: the same action asked for again within actionBurstMs runs once, at the end of it.
    bool performAction(const QString& name);
    static constexpr int actionBurstMs = 250;

    // The program is ending (a quit the delegate allowed, a termination signal, the session's
    // end): windows that close now close with it, nothing says it goes on in the background, and
    // nothing asks again.
    void quitting() { quitting_ = true; }

    // Ends the event loop; `quit` by default.
    std::function<void()> terminate;

private:
    void showTrayIcon();
    void lastWindowClosed();
    void windowWillClose(QWidget* window);
    void sessionEnding(ShellPlatform::SessionEnd& session);
    void runAction(ShellAction action);

    Dependencies deps_;
    WindowLifecycleManager windows_;
    AppDelegate delegate_;
    QPointer<MainWindow> mainWindow_;
    std::unique_ptr<VelmoraStatusMenu> statusMenu_;
    std::unique_ptr<QSystemTrayIcon> tray_;
    bool notifiedKeptRunning_ = false;
    QHash<int, QElapsedTimer> actionRan_;
    QSet<int> actionsWaiting_;
    bool quitting_ = false;
};
