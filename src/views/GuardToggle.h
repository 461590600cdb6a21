#pragma once

#include "views/PlainButton.h"

#include <functional>

class QVariantAnimation;

// The Guard switch: "ON"/"OFF" beside a capsule with a sliding knob. It shows what its owner
// passes and never changes itself: a press only asks for the other state through onChange.
// A change passed in slides the knob and cross-fades the track over 0.15 s, ease-in-out.
class GuardToggle : public PlainButton {
    Q_OBJECT
public:
    static constexpr int durationMs = 150;
    static constexpr int trackWidth = 36;
    static constexpr int trackHeight = 22;
    static constexpr int knobSide = 18;

    explicit GuardToggle(bool isOn = false, QWidget* parent = nullptr);

    bool isOn() const { return isOn_; }
    void setOn(bool on);
    std::function<void(bool)> onChange;

    // 0: knob at the left end (off), 1: at the right end (on); in between while sliding.
    qreal knobPosition() const { return position_; }
    bool isAnimating() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refreshTexts();

    bool isOn_;
    qreal position_;
    QVariantAnimation* animation_;
};
