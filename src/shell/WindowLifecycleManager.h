#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class ShellPlatform;

// Brings the main window back from outside it: the delegate's reopen, the tray menu, the
// desktop's activation. The window itself records the window and the means to open it
// (MainWindowAccessor, WindowOpenerBinder).
class WindowLifecycleManager {
public:
    using OpenWindowAction = std::function<void(const QString& identifier)>;

    explicit WindowLifecycleManager(ShellPlatform& platform);
    WindowLifecycleManager(const WindowLifecycleManager&) = delete;
    WindowLifecycleManager& operator=(const WindowLifecycleManager&) = delete;

    // Opens (or brings forward) the window with that identifier; empty until the window has
    // been shown once.
    OpenWindowAction openWindowAction;
    // Weak: empties itself when the window is destroyed; closing the window keeps it.
    QPointer<QWidget> mainWindow;

    // Always leaves the program a regular, active application, then puts the main window in
    // front, opening it again when it was closed.
    void showMainWindow();

private:
    ShellPlatform& platform_;
};
