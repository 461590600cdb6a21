/*
 * Draws a button as bare centred text, sized to fit that text, with opacity showing whether it is
 * pressed or hovered.
 */
#include "views/TextButton.h"

#include "theme/Theme.h"

#include <QFontMetrics>
#include <QPainter>

TextButton::TextButton(const QString& text, const QColor& colour, const QFont& font, QWidget* parent)
    : PlainButton(parent), colour_(colour) {
    setText(text);
    setFont(font);
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize TextButton::sizeHint() const {
    const QFontMetrics m(font());
    // Leaves 4 pixels at each side and 3 above and below: text 40 wide and 14 high gives 48 by 20.
    return {m.horizontalAdvance(text()) + 8, m.height() + 6};
}

void TextButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintFocusRing(painter, rect(), 6);
    painter.setFont(font());
    // Pressed is tested first, so it wins over hovered.
    painter.setPen(Theme::withOpacity(colour_, isDown() ? 0.6 : isHovered() ? 0.8 : 1.0));
    painter.drawText(rect(), Qt::AlignCenter, text());
}
