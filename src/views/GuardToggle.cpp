#include "views/GuardToggle.h"

#include "theme/Theme.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace {

constexpr int hPad = 10;
constexpr int vPad = 8;
constexpr int spacing = 6;

QColor mix(const QColor& a, const QColor& b, qreal t) {
    return QColor::fromRgbF(
        float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
        float(a.blueF() + (b.blueF() - a.blueF()) * t), float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

QFont labelFont() { return Theme::font(12, QFont::Bold); }

// The label takes the width of the wider word, so the switch does not jump when it changes.
int labelWidth() {
    const QFontMetrics m(labelFont());
    return qMax(m.horizontalAdvance(QStringLiteral("ON")), m.horizontalAdvance(QStringLiteral("OFF")));
}

}  // namespace

GuardToggle::GuardToggle(bool isOn, QWidget* parent)
    : PlainButton(parent), isOn_(isOn), position_(isOn ? 1 : 0), animation_(new QVariantAnimation(this)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    animation_->setDuration(durationMs);
    animation_->setEasingCurve(QEasingCurve::InOutQuad);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        position_ = v.toReal();
        update();
    });
    // Checked mirrors isOn for screen readers. Whatever flips it (a click, Space, a screen
    // reader's Toggle action, which calls toggle() and never clicks) only asks for the other
    // state: the switch shows its owner's value again until the owner passes a new one.
    setCheckable(true);
    setChecked(isOn_);
    connect(this, &QAbstractButton::toggled, this, [this](bool checked) {
        if (checked == isOn_)
            return;
        setChecked(isOn_);
        if (onChange)
            onChange(checked);
    });
    setAccessibleName(tr("Guard"));
    refreshTexts();
}

QSize GuardToggle::sizeHint() const {
    const int content = labelWidth() + spacing + trackWidth;
    return {content + 2 * hPad, trackHeight + 2 * vPad};
}

bool GuardToggle::isAnimating() const { return animation_->state() == QAbstractAnimation::Running; }

void GuardToggle::setOn(bool on) {
    if (on == isOn_)
        return;
    isOn_ = on;
    refreshTexts();
    animation_->stop();
    if (isVisible()) {
        animation_->setStartValue(position_);
        animation_->setEndValue(on ? 1.0 : 0.0);
        animation_->start();
    } else {
        position_ = on ? 1 : 0;
    }
    update();
}

void GuardToggle::refreshTexts() {
    setToolTip(isOn_ ? tr("Turn Guard off") : tr("Turn Guard on"));
    setAccessibleDescription(toolTip());
    setChecked(isOn_);
}

void GuardToggle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF all = rect();
    if (isHovered()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::withOpacity(Theme::surface(), 0.6));
        painter.drawRoundedRect(all, 8, 8);
    }
    paintFocusRing(painter, all, 8);

    // The label changes with the state; while sliding it follows the knob's half.
    const bool showsOn = position_ >= 0.5;
    const QRectF content = all.adjusted(hPad, vPad, -hPad, -vPad);
    const QRectF labelRect(content.left(), content.top(), labelWidth(), content.height());
    painter.setFont(labelFont());
    painter.setPen(showsOn ? Theme::textPrimary() : Theme::textSecondary());
    painter.drawText(labelRect, Qt::AlignRight | Qt::AlignVCenter,
                     showsOn ? QStringLiteral("ON") : QStringLiteral("OFF"));

    const QRectF track(labelRect.right() + spacing, content.center().y() - trackHeight / 2.0, trackWidth, trackHeight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(mix(Theme::surface(), Theme::accent(), position_));
    painter.drawRoundedRect(track, trackHeight / 2.0, trackHeight / 2.0);

    const qreal travel = trackWidth - trackHeight;
    const QRectF knob(track.left() + 2 + travel * position_, track.top() + 2, knobSide, knobSide);
    // Shadow: black at 0.2, blur 1, one down.
    painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.12f));
    painter.drawEllipse(knob.translated(0, 1).adjusted(-0.5, -0.5, 0.5, 0.5));
    painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.2f));
    painter.drawEllipse(knob.translated(0, 1));
    painter.setBrush(Qt::white);
    painter.drawEllipse(knob);
}
