#pragma once

#include <QAbstractButton>

// A bezel-less button that draws its own look: tracks the pointer (isHovered), shows a pointing
// hand, takes focus from Tab and the pointer, and draws a focus ring only for keyboard focus
// (Tab, or focus a sheet placed while the user is on the keyboard), never after a click.
// Subclasses paint themselves; hover changes repaint at once, without animation.
class PlainButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit PlainButton(QWidget* parent = nullptr);

    bool isHovered() const { return hovered_; }
    // For tests and screenshots: show the look the pointer would give.
    void setHovered(bool hovered);
    bool showsFocusRing() const { return hasFocus() && keyboardFocus_; }

    // Whether focus that arrives for `reason` is keyboard focus.
    static bool focusRingFor(Qt::FocusReason reason);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // A 2-wide ring just inside `rect`, when focus came from the keyboard.
    void paintFocusRing(class QPainter& painter, const QRectF& rect, qreal radius, const QColor& colour) const;
    void paintFocusRing(class QPainter& painter, const QRectF& rect, qreal radius) const;

private:
    bool hovered_ = false;
    bool keyboardFocus_ = false;
};
