/*
 * Wraps a settings view in a popup that sizes itself to the view, positions itself against an
 * anchor and deletes itself once closed. present must run after construction to mask, place and
 * show it; hiding reports through onClosed.
 */
#include "views/SettingsPopover.h"

#include "views/SettingsView.h"

#include <QHideEvent>
#include <QKeyEvent>
#include <QPainterPath>
#include <QRegion>
#include <QScreen>
#include <QVBoxLayout>

SettingsPopover::SettingsPopover(SettingsView* view, QWidget* anchor)
    : QWidget(anchor, Qt::Popup | Qt::FramelessWindowHint), view_(view), anchor_(anchor) {
    // Closing also destroys the popup and the view it has adopted, so pointers to either must not
    // be kept beyond that.
    setAttribute(Qt::WA_DeleteOnClose);
    setAccessibleName(tr("Settings"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    view->setParent(this);
    layout->addWidget(view);
}

void SettingsPopover::present() {
    // The mask and the position below both use the final size, so it is settled first.
    adjustSize();
    // The panel's rounded corners, also where no compositor draws transparency.
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), 10, 10);
    setMask(QRegion(outline.toFillPolygon().toPolygon()));

    const QPoint topRight = anchor_->mapToGlobal(QPoint(anchor_->width() - 12, 12 + 28 + 4));
    QRect frame(QPoint(topRight.x() - width(), topRight.y()), size());
    if (QScreen* screen = anchor_->screen()) {
        const QRect area = screen->availableGeometry();
        // With an area from 0 to 1919 and a width of 300, left is held between 0 and 1619. The
        // inner qMax keeps the bounds in order when the popup is larger than the screen, which
        // then aligns it to the left or top.
        frame.moveLeft(qBound(area.left(), frame.left(), qMax(area.left(), area.right() - frame.width())));
        frame.moveTop(qBound(area.top(), frame.top(), qMax(area.top(), area.bottom() - frame.height())));
    }
    move(frame.topLeft());
    show();
    activateWindow();
    // The first control of the panel takes the keyboard.
    if (QWidget* first = view_->nextInFocusChain(); first && view_->isAncestorOf(first))
        first->setFocus(Qt::PopupFocusReason);
}

void SettingsPopover::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SettingsPopover::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (onClosed)
        onClosed();
}
