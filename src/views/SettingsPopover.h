#pragma once

#include <QWidget>
#include <functional>

class SettingsView;

// The frameless popup that holds the settings panel, placed against the main window's content.
// It closes on Escape and on a click outside it, and takes the keyboard while open (Tab moves
// through the panel's controls).
class SettingsPopover : public QWidget {
    Q_OBJECT
public:
    SettingsPopover(SettingsView* view, QWidget* anchor);

    // Called once the popup has closed, however it closed.
    std::function<void()> onClosed;

    SettingsView* view() const { return view_; }

    // Shows the popup against the anchor's top trailing corner, kept on the anchor's screen.
    void present();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    SettingsView* view_;
    QWidget* anchor_;
};
