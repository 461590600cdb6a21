#include "views/PlainButton.h"

#include "theme/Theme.h"

#include <QFocusEvent>
#include <QPainter>
#include <QPainterPath>

PlainButton::PlainButton(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
}

void PlainButton::setHovered(bool hovered) {
    if (hovered_ == hovered)
        return;
    hovered_ = hovered;
    update();
}

void PlainButton::enterEvent(QEnterEvent* event) {
    setHovered(true);
    QAbstractButton::enterEvent(event);
}

void PlainButton::leaveEvent(QEvent* event) {
    setHovered(false);
    QAbstractButton::leaveEvent(event);
}

void PlainButton::focusInEvent(QFocusEvent* event) {
    keyboardFocus_ = event->reason() != Qt::MouseFocusReason;
    QAbstractButton::focusInEvent(event);
    update();
}

void PlainButton::focusOutEvent(QFocusEvent* event) {
    keyboardFocus_ = false;
    QAbstractButton::focusOutEvent(event);
    update();
}

void PlainButton::paintFocusRing(QPainter& painter, const QRectF& rect, qreal radius) const {
    paintFocusRing(painter, rect, radius, Theme::accent());
}

void PlainButton::paintFocusRing(QPainter& painter, const QRectF& rect, qreal radius, const QColor& colour) const {
    if (!showsFocusRing())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Theme::withOpacity(colour, 0.85), 2));
    painter.drawRoundedRect(rect.adjusted(1, 1, -1, -1), radius, radius);
    painter.restore();
}
