#pragma once

#include "views/PlainButton.h"

#include <QColor>

// A plain button that is only its text, in a colour (dimmed a little under the pointer).
class TextButton : public PlainButton {
    Q_OBJECT
public:
    TextButton(const QString& text, const QColor& colour, const QFont& font, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_;
};
