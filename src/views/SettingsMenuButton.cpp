#include "views/SettingsMenuButton.h"

#include "theme/Symbols.h"
#include "theme/Theme.h"

#include <QPainter>

SettingsMenuButton::SettingsMenuButton(std::function<void()> tap, QWidget* parent)
    : QAbstractButton(parent), onTap(std::move(tap)) {
    setFixedSize(28, 28);
    setFocusPolicy(Qt::StrongFocus);
    setToolTip(tr("Settings"));
    setAccessibleName(tr("Settings"));
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (onTap)
            onTap();
    });
}

void SettingsMenuButton::setHovered(bool hovered) {
    if (isHovered_ == hovered)
        return;
    isHovered_ = hovered;
    update();  // at once: hover feedback is not animated
}

void SettingsMenuButton::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    setHovered(true);
}

void SettingsMenuButton::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    setHovered(false);
}

void SettingsMenuButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, 28, 28);
    if (isHovered_) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::withOpacity(Theme::surface(), 0.8));
        painter.drawRoundedRect(box, 6, 6);
    }
    if (hasFocus()) {
        painter.setPen(QPen(Theme::accent(), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box.adjusted(0.75, 0.75, -0.75, -0.75), 6, 6);
    }
    const qreal side = Symbols::boxForFontSize(14);
    const QRectF symbolBox((28 - side) / 2, (28 - side) / 2, side, side);
    Symbols::paint(painter, symbolBox, Symbol::Gearshape,
                   isHovered_ ? Theme::textPrimary() : Theme::textSecondary(), QFont::Medium);
}
