/*
 * Lets a button take its size from a layout of labels instead of from a text of its own. makeLabel
 * creates children that leave the mouse to the button, and painting adds just the focus ring, as
 * the labels draw themselves.
 */
#include "views/PlainRowButton.h"

#include "theme/Theme.h"

#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>

PlainRowButton::PlainRowButton(QWidget* parent) : PlainButton(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

// The label is owned by the button, but the caller must still add it to a layout.
QLabel* PlainRowButton::makeLabel(const QString& text, const QFont& font, const QColor& colour) {
    auto* label = new QLabel(text, this);
    label->setFont(font);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
    // A button's children would otherwise draw in its ButtonText role.
    label->setForegroundRole(QPalette::WindowText);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// The fallback sizes serve a button that has no layout yet.
QSize PlainRowButton::sizeHint() const { return layout() ? layout()->sizeHint() : QSize(40, 20); }
QSize PlainRowButton::minimumSizeHint() const { return layout() ? layout()->minimumSize() : QSize(0, 0); }

void PlainRowButton::paintEvent(QPaintEvent*) {
    if (!showsFocusRing())
        return;
    QPainter painter(this);
    paintFocusRing(painter, rect(), 6);
}
