#pragma once

#include <QList>
#include <QString>
#include <functional>

class QWidget;

// What the application delegate and the window lifecycle need of the desktop: the program's
// presence in the taskbar, bringing it forward, its own top-level windows, a modal warning, word
// that one of its windows is about to close, and the session's end. All calls and callbacks on the
// main thread.
class ShellPlatform {
public:
    // OnTaskbar: the main window is an ordinary taskbar window. TrayOnly: the program lives in
    // the tray only; whatever window it shows skips the taskbar.
    enum class TaskbarPresence { OnTaskbar, TrayOnly };

    // The session manager's side of a logout, while the program answers it.
    class SessionEnd {
    public:
        virtual ~SessionEnd() = default;
        // Whether the program may show a dialog now; may wait until the session manager lets it.
        virtual bool allowsInteraction() = 0;
        // Done with the dialog: the logout may go on with the other programs.
        virtual void release() = 0;
        // Asks the session manager to call the logout off.
        virtual void cancel() = 0;
    };

    virtual ~ShellPlatform() = default;

    virtual void setTaskbarPresence(TaskbarPresence policy) = 0;
    // Brings the program forward even while another application is active.
    virtual void bringToFront() = 0;

    // The program's top-level windows, front to back.
    virtual QList<QWidget*> windows() const = 0;
    virtual bool isVisible(QWidget* window) const = 0;
    virtual bool canTakeFocus(QWidget* window) const = 0;
    // Shows the window, puts it in front of every other and gives it the keyboard.
    virtual void showInFront(QWidget* window) = 0;

    // A modal warning with one "OK" button; returns once the user has dismissed it.
    virtual void showWarning(const QString& message, const QString& informativeText) = 0;

    // Each handler runs, in the order added, for every top-level window of the program that is
    // about to close.
    virtual void observeWindowWillClose(std::function<void(QWidget* window)> handler) = 0;

    // The handler runs once for every logout the session manager announces, while the program
    // may still refuse it.
    virtual void observeSessionEnd(std::function<void(SessionEnd& session)> handler) = 0;
    // The handler runs when the program is being ended and has no say in it any more (the session
    // manager's last word after a logout went ahead), before its windows close.
    virtual void observeProgramEnding(std::function<void()> handler) = 0;
};
