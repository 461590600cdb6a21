#pragma once

#include <QWidget>
#include <functional>

class CommandButton;
class GuardToggle;

// The bar along the bottom of the main window: "Add App…" beside the Guard switch, and
// "Prep for Recording" across the bar below them. It only draws and forwards presses.
class FooterBar : public QWidget {
    Q_OBJECT
public:
    explicit FooterBar(bool guardEnabled = false, QWidget* parent = nullptr);

    void setGuardEnabled(bool on);

    std::function<void()> onAddApplication;
    std::function<void()> onPrepForRecording;
    // Called with the requested state: the opposite of what the switch shows.
    std::function<void(bool)> onToggleGuard;

    CommandButton* addButton() const { return add_; }
    CommandButton* prepButton() const { return prep_; }
    GuardToggle* guardToggle() const { return toggle_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CommandButton* add_;
    GuardToggle* toggle_;
    CommandButton* prep_;
};
