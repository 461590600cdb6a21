#pragma once

#include "theme/Symbols.h"
#include "views/PlainButton.h"

#include <QColor>
#include <optional>

// A command button drawn as the main window draws them: a label (an optional symbol, then
// text) centred over a rounded rectangle (radius 8) whose fill opacity changes at once under
// the pointer.
class CommandButton : public PlainButton {
    Q_OBJECT
public:
    struct Look {
        QFont font;
        QColor textColour;
        QColor fill;
        qreal fillOpacity = 1.0;
        qreal hoveredFillOpacity = 1.0;
        int verticalPadding = 10;
        int horizontalPadding = 0;
        std::optional<Symbol> symbol;
        QFont::Weight symbolWeight = QFont::Normal;
        qreal symbolFontSize = 12;
        int symbolSpacing = 6;
        QColor borderColour = Qt::transparent;  // drawn inside the edge when not transparent
    };

    CommandButton(const QString& text, const Look& look, QWidget* parent = nullptr);

    const Look& look() const { return look_; }
    void setLook(const Look& look);
    // The fill as drawn now.
    QColor currentFill() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look look_;
};
