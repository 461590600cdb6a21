/*
 * Paints the status symbol and blends it from one state to the other. setGuardActive stores the
 * new state at once and restarts the animation, whose ticks write progress_ and ask for a repaint;
 * paintEvent then draws from isGuardActive_ and progress_ alone. The outgoing state is not stored:
 * with two states, it is the negation of the current one.
 */
#include "views/GuardStatusIcon.h"

#include "theme/Symbols.h"
#include "theme/Theme.h"

#include <QPainter>
#include <QVariantAnimation>

namespace {

void drawState(QPainter& painter, const QRectF& area, bool active, qreal scale, qreal opacity) {
    if (opacity <= 0)
        return;
    const qreal box = Symbols::boxForFontSize(GuardStatusIcon::symbolFontSize) * scale;
    const QRectF rect(area.center().x() - box / 2, area.center().y() - box / 2, box, box);
    painter.save();
    painter.setOpacity(opacity);
    Symbols::paint(painter, rect, active ? Symbol::ViewfinderCircleFill : Symbol::Viewfinder,
                   active ? Theme::success() : Theme::danger());
    painter.restore();
}

}  // namespace

GuardStatusIcon::GuardStatusIcon(bool isGuardActive, QWidget* parent)
    : QWidget(parent), isGuardActive_(isGuardActive), animation_(new QVariantAnimation(this)) {
    setFixedSize(side, side);
    setAccessibleName(accessibilityLabel(isGuardActive_));
    animation_->setDuration(durationMs);
    animation_->setEasingCurve(QEasingCurve::InOutQuad);
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        progress_ = v.toReal();
        update();
    });
}

QString GuardStatusIcon::accessibilityLabel(bool isGuardActive) {
    return isGuardActive ? tr("Guard active, capture ready") : tr("Guard off or pending");
}

bool GuardStatusIcon::isAnimating() const { return animation_->state() == QAbstractAnimation::Running; }

void GuardStatusIcon::setGuardActive(bool active) {
    if (active == isGuardActive_)
        return;
    isGuardActive_ = active;
    setAccessibleName(accessibilityLabel(active));
    // A change in mid-run starts the blend over from 0 instead of continuing from the point
    // reached.
    animation_->stop();
    progress_ = 0;
    // Only a visible icon animates; one that is not shown just takes the new state.
    if (isVisible())
        animation_->start();
    else
        progress_ = 1;
    update();
}

void GuardStatusIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = rect();
    const qreal p = progress_;
    // At p = 0.5 both symbols have scale 0.825 and opacity 0.5. At p = 1 the old one is skipped
    // and the new one has full size and opacity.
    if (p < 1)
        drawState(painter, area, !isGuardActive_, 1.0 - 0.35 * p, 1.0 - p);
    drawState(painter, area, isGuardActive_, 0.65 + 0.35 * p, p);
}
