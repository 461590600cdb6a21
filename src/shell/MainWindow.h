#pragma once

#include <QWidget>
#include <functional>

// The program's one main window: its content in a fixed 380 x 520 frame, always dark. The
// window manager's own title bar stays: on Linux it carries the user's theme and habits.
// The window background's context menu holds "About Velmora" and "Quit Velmora"; Ctrl+Q quits.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int contentWidth = 380;
    static constexpr int contentHeight = 520;

    // content: the window's content, taken over by the window.
    explicit MainWindow(QWidget* content, QWidget* parent = nullptr);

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
