#pragma once

#include <QWidget>

class QVariantAnimation;

// The large status symbol: a filled viewfinder in the success colour while the Guard is active,
// an outlined one in the danger colour otherwise. A change of state replaces the symbol over
// 0.35 s, ease-in-out: the old one shrinks and fades as the new one grows in.
class GuardStatusIcon : public QWidget {
    Q_OBJECT
public:
    static constexpr int side = 72;
    static constexpr int durationMs = 350;
    static constexpr qreal symbolFontSize = 56;

    explicit GuardStatusIcon(bool isGuardActive = false, QWidget* parent = nullptr);

    bool isGuardActive() const { return isGuardActive_; }
    void setGuardActive(bool active);
    bool isAnimating() const;

    static QString accessibilityLabel(bool isGuardActive);

    QSize sizeHint() const override { return {side, side}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool isGuardActive_;
    qreal progress_ = 1.0;  // 0: the previous symbol, 1: the current one
    QVariantAnimation* animation_;
};
