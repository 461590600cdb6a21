#pragma once

#include "theme/Symbols.h"

#include <QWidget>

class CommandButton;
class QLabel;

// The body shared by the window's confirmation sheets: a symbol, a title, a message that wraps
// to its full height, and two buttons, on a raised card 340 wide, itself padded 24 on the
// sheet's background. Return presses the default button wherever focus is in the sheet.
class ConfirmationCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int cardWidth = 340;
    static constexpr int padding = 24;

    enum class Style { Prominent, Bordered };
    struct ButtonSpec {
        QString text;
        Style style;
    };

    ConfirmationCard(Symbol symbol, const QString& title, const QString& message, const ButtonSpec& first,
                     const ButtonSpec& second, int defaultButton, QWidget* parent = nullptr);

    CommandButton* button(int index) const { return index == 0 ? first_ : second_; }
    CommandButton* defaultButton() const { return button(defaultIndex_); }
    QLabel* titleLabel() const { return title_; }
    QLabel* messageLabel() const { return message_; }
    QWidget* card() const { return card_; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return false; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* card_;
    QLabel* title_;
    QLabel* message_;
    CommandButton* first_;
    CommandButton* second_;
    int defaultIndex_;
};
