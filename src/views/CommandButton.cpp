#include "views/CommandButton.h"

#include "theme/Theme.h"

#include <QFontMetrics>
#include <QPainter>

CommandButton::CommandButton(const QString& text, const Look& look, QWidget* parent)
    : PlainButton(parent), look_(look) {
    setText(text);
    setAccessibleName(text);
}

void CommandButton::setLook(const Look& look) {
    look_ = look;
    updateGeometry();
    update();
}

QColor CommandButton::currentFill() const {
    return Theme::withOpacity(look_.fill, isHovered() ? look_.hoveredFillOpacity : look_.fillOpacity);
}

QSize CommandButton::sizeHint() const {
    const QFontMetrics m(look_.font);
    // Sizing uses at least 12 pixels of padding a side: text 50 wide with padding 8 asks for 50 +
    // 24 + 2 = 76.
    int w = m.horizontalAdvance(text()) + 2 * qMax(look_.horizontalPadding, 12) + 2;  // + rounding slack
    if (look_.symbol)
        w += int(Symbols::boxForFontSize(look_.symbolFontSize)) + look_.symbolSpacing;
    return {w, m.height() + 2 * look_.verticalPadding};
}

QSize CommandButton::minimumSizeHint() const { return {QFontMetrics(look_.font).height(), sizeHint().height()}; }

void CommandButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    painter.setPen(Qt::NoPen);
    painter.setBrush(currentFill());
    painter.drawRoundedRect(r, 8, 8);
    if (look_.borderColour.alpha() > 0) {
        painter.setPen(QPen(look_.borderColour, 1));
        painter.setBrush(Qt::NoBrush);
        // A 1 pixel pen straddles its path, so the half pixel inset keeps the line inside the
        // button, and the radius shrinks to match.
        painter.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 7.5, 7.5);
    }
    // An accent ring would not show up against an accent fill.
    paintFocusRing(painter, r, 8, look_.fill == Theme::accent() ? Theme::textPrimary() : Theme::accent());

    const QFontMetricsF m(look_.font);
    const qreal box = look_.symbol ? Symbols::boxForFontSize(look_.symbolFontSize) : 0;
    const qreal gap = look_.symbol ? look_.symbolSpacing : 0;
    // At width 100, with padding 12, box 14 and gap 6, the text gets 100 - 24 - 14 - 6 = 56.
    const qreal available = r.width() - 2 * look_.horizontalPadding - box - gap;
    const QString shown = m.elidedText(text(), Qt::ElideRight, qMax<qreal>(0, available));
    const qreal contentWidth = box + gap + m.horizontalAdvance(shown);
    qreal x = r.center().x() - contentWidth / 2;
    if (look_.symbol) {
        Symbols::paint(painter, QRectF(x, r.center().y() - box / 2, box, box), *look_.symbol, look_.textColour,
                       look_.symbolWeight);
        x += box + gap;
    }
    painter.setFont(look_.font);
    painter.setPen(look_.textColour);
    painter.drawText(QRectF(x, r.top(), r.right() - x, r.height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
}
