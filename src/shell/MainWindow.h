#pragma once

#include <QWidget>
#include <functional>

class WindowLifecycleManager;

// Records the window that hosts it in the window-lifecycle manager, one event-loop turn after
// it is made or shown (only then is it sure to be inside its window). Invisible, takes no space.
class MainWindowAccessor : public QWidget {
    Q_OBJECT
public:
    MainWindowAccessor(WindowLifecycleManager& manager, QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void scheduleCapture();
    WindowLifecycleManager& manager_;
};

// Hands the window's open action to the window-lifecycle manager every time the window shows.
// Invisible, takes no space.
class WindowOpenerBinder : public QWidget {
    Q_OBJECT
public:
    WindowOpenerBinder(WindowLifecycleManager& manager, std::function<void(const QString&)> openWindow,
                       QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;

private:
    WindowLifecycleManager& manager_;
    std::function<void(const QString&)> openWindow_;
};

// The program's one main window: its content in a fixed 380 x 520 frame, always dark. The
// window manager's own title bar stays: on Linux it carries the user's theme and habits.
// The window background's context menu holds "About Velmora" and "Quit Velmora"; Ctrl+Q quits.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int contentWidth = 380;
    static constexpr int contentHeight = 520;

    // content: the window's content, taken over by the window.
    MainWindow(QWidget* content, WindowLifecycleManager& manager, std::function<void(const QString&)> openWindow,
               QWidget* parent = nullptr);

    QWidget* content() const { return content_; }

    std::function<void()> onShowAbout;
    std::function<void()> onQuit;

    // The background's menu, as a right click shows it.
    QMenu* makeContextMenu();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QWidget* content_;
};
