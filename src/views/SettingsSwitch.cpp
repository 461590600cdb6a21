/*
 * Provides a switch whose state belongs to its owner, and a settings row that pairs it with a
 * title and subtitle. A flip is undone at once and passed to onRequest; the owner answers with
 * setOn, which moves the knob. isOn_ holds the owner's value and tells a user's flip from a change
 * made by the code.
 */
#include "views/SettingsSwitch.h"

#include "theme/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

SwitchControl::SwitchControl(QWidget* parent) : PlainButton(parent) {
    setCheckable(true);
    setFixedSize(sizeHint());
    // Every way of flipping the check state ends here, the Toggle action of a screen reader
    // (QAbstractButton::toggle(), no click) as well as a click: report the request and show the
    // owner's value again.
    connect(this, &QAbstractButton::toggled, this, [this](bool checked) {
        // From off, a click gives toggled(true) while isOn_ is false. setChecked(false) then emits
        // toggled again, which matches isOn_ and returns here. The request goes out after that, so
        // an owner calling setOn(true) inside onRequest is not overwritten.
        if (checked == isOn_)
            return;
        setChecked(isOn_);
        if (onRequest)
            onRequest(checked);
    });
}

void SwitchControl::setOn(bool on) {
    // Stored before setChecked, whose signal then finds both values equal; the other order would
    // report the owner's own change as a request.
    isOn_ = on;
    setChecked(on);
}

void SwitchControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A switch that cannot be used now shows its state faded, not in the accent colour.
    if (!isEnabled())
        painter.setOpacity(0.4);
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = track.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(isChecked() ? Theme::accent() : Theme::withOpacity(Theme::textSecondary(), 0.35));
    painter.drawRoundedRect(track, radius, radius);
    if (showsFocusRing()) {
        painter.setPen(QPen(Theme::withOpacity(Theme::accent(), 0.6), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius + 1, radius + 1);
    }
    // At 36 by 20 the track is 34 by 18 and the knob 14 wide, with a gap of 2. Its left edge is at
    // 3 when off and at 35 - 2 - 14 = 19 when on.
    const qreal knob = track.height() - 4;
    const qreal x = isChecked() ? track.right() - 2 - knob : track.left() + 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::textPrimary());
    painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
}

SettingsSwitch::SettingsSwitch(const QString& title, const QString& subtitle, const QString& hint, QWidget* parent)
    : QWidget(parent), control_(new SwitchControl(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    const auto label = [this](const QString& text, const QFont& font, const QColor& colour) {
        auto* l = new QLabel(text, this);
        l->setFont(font);
        l->setWordWrap(true);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, colour);
        // Setting the normal colour alone would also fill the disabled group, so the faded one is
        // set after it.
        p.setColor(QPalette::Disabled, QPalette::WindowText, Theme::withOpacity(colour, 0.5));
        l->setPalette(p);
        return l;
    };
    auto* titleLabel = label(title, Theme::font(12, QFont::Medium), Theme::textPrimary());
    auto* subtitleLabel = label(subtitle, Theme::font(10), Theme::textSecondary());
    titleLabel->setBuddy(control_);
    texts->addWidget(titleLabel);
    texts->addWidget(subtitleLabel);
    row->addLayout(texts, 1);
    row->addWidget(control_, 0, Qt::AlignVCenter);

    control_->setAccessibleName(title);
    // The hint goes to the control and not to the row, because the control is what takes focus.
    control_->setAccessibleDescription(hint);
    control_->setToolTip(hint);
}
