/*
 * Gives buttons without a bezel their hover state, focus behaviour and focus ring, and leaves the
 * rest of the painting to subclasses. Focus events arrive with a reason; where that reason does
 * not settle whether the keyboard was used, an application-wide event filter supplies the kind of
 * the last input. The result is kept per button until focus leaves or the pointer presses it, and
 * paintFocusRing reads it.
 */
#include "views/PlainButton.h"

#include "theme/Theme.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace {

// Remembers whether the user's last input was a key or the pointer. Focus the program places
// (a sheet opening, the window coming back) shows a ring only while the keyboard is in use.
class InputModality : public QObject {
public:
    using QObject::QObject;
    bool keyboard = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
            keyboard = true;
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
            keyboard = false;
            break;
        default:
            break;
        }
        // Returning false lets the event continue to its receiver; the filter only observes.
        return false;
    }
};

// The watcher belongs to the application object and is deleted with it. QPointer then turns null,
// so a later application gets a new watcher, and without an application the result is null.
InputModality* modality() {
    static QPointer<InputModality> watcher;
    if (!watcher && qApp) {
        watcher = new InputModality(qApp);
        qApp->installEventFilter(watcher);
    }
    return watcher;
}

}  // namespace

bool PlainButton::focusRingFor(Qt::FocusReason reason) {
    switch (reason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        return true;
    case Qt::MouseFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
        return false;
    // Reasons such as OtherFocusReason and ActiveWindowFocusReason don't tell how the user got
    // here, so the last input decides. Without a watcher no ring is shown.
    default: {
        const InputModality* m = modality();
        return m && m->keyboard;
    }
    }
}

PlainButton::PlainButton(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    // Starts the watcher with the first button, so that input made before the first ambiguous
    // focus change is already recorded.
    modality();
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
    // Stored ahead of the base handler and the repaint, so whatever paints next sees the new
    // answer.
    keyboardFocus_ = focusRingFor(event->reason());
    QAbstractButton::focusInEvent(event);
    update();
}

void PlainButton::mousePressEvent(QMouseEvent* event) {
    // A click on a control that already had keyboard focus takes its ring away too.
    if (keyboardFocus_) {
        keyboardFocus_ = false;
        update();
    }
    QAbstractButton::mousePressEvent(event);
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
    // The pen is 2 wide and centred on the path, so moving the path in by 1 keeps the stroke
    // within rect: for a 28 by 28 box the path runs from 1 to 27 and the stroke covers 0 to 28.
    painter.drawRoundedRect(rect.adjusted(1, 1, -1, -1), radius, radius);
    painter.restore();
}
