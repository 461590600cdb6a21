/*
 * Paints a 28 by 28 gear button whose backing and symbol colour follow the hover state, and
 * forwards a click to onTap if one is set.
 */
#include "views/SettingsMenuButton.h"

#include "theme/Symbols.h"
#include "theme/Theme.h"

#include <QPainter>

SettingsMenuButton::SettingsMenuButton(std::function<void()> tap, QWidget* parent)
    : PlainButton(parent), onTap(std::move(tap)) {
    setFixedSize(28, 28);
    // Replaces the pointing hand that the PlainButton constructor has just set.
    setCursor(Qt::ArrowCursor);
    setToolTip(tr("Settings"));
    setAccessibleName(tr("Settings"));
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (onTap)
            onTap();
    });
}

void SettingsMenuButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, 28, 28);
    if (isHovered()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::withOpacity(Theme::surface(), 0.8));
        painter.drawRoundedRect(box, 6, 6);
    }
    paintFocusRing(painter, box, 6);
    const qreal side = Symbols::boxForFontSize(14);
    // Centres the symbol by splitting the leftover space: a side of 16, for instance, would leave
    // 12 and start at 6.
    const QRectF symbolBox((28 - side) / 2, (28 - side) / 2, side, side);
    Symbols::paint(painter, symbolBox, Symbol::Gearshape, isHovered() ? Theme::textPrimary() : Theme::textSecondary(),
                   QFont::Medium);
}
