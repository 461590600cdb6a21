#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class ShellPlatform;

// Brings the main window back from outside it: the delegate's reopen, the tray menu, the
// desktop's activation. The shell, which makes the window, records it and the means to open it
// here the moment it makes it.
class WindowLifecycleManager {
public:
    using OpenWindowAction = std::function<void(const QString& identifier)>;
    // The one main window's identifier; no other names a window of this program.
    static inline const QString mainWindowIdentifier = QStringLiteral("main");

    explicit WindowLifecycleManager(ShellPlatform& platform);
    WindowLifecycleManager(const WindowLifecycleManager&) = delete;
    WindowLifecycleManager& operator=(const WindowLifecycleManager&) = delete;

    // Opens (or brings forward) the window with that identifier; empty until the shell launches.
    OpenWindowAction openWindowAction;
    // Weak: empties itself when the window is destroyed; closing the window keeps it.
    QPointer<QWidget> mainWindow;

    // Always leaves the program a regular, active application, then puts the main window in
    // front, opening it again when it was closed.
    void showMainWindow();

private:
    ShellPlatform& platform_;
};
