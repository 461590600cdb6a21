#pragma once

#include "views/PlainButton.h"

class QLabel;

// A bezel-less button laid out like a row: its labels sit in its layout and the whole rectangle,
// gaps included, takes the click. Keyboard focus shows as a ring.
class PlainRowButton : public PlainButton {
    Q_OBJECT
public:
    explicit PlainRowButton(QWidget* parent = nullptr);

    // A label inside the row that lets clicks through to the row.
    QLabel* makeLabel(const QString& text, const QFont& font, const QColor& colour);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
