#include "views/ConfirmationCard.h"

#include "theme/Theme.h"
#include "views/Accessibility.h"
#include "views/CommandButton.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// A raised card: Theme.surface, corner radius 12.
class Card : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::surface());
        painter.drawRoundedRect(rect(), 12, 12);
    }
};

// The sheet's symbol at font size 28, in the secondary text colour.
class SymbolView : public QWidget {
public:
    SymbolView(Symbol symbol, QWidget* parent) : QWidget(parent), symbol_(symbol) {
        // Rounded up to a whole pixel so the box is not cut short. The size is fixed here because
        // the card's height sum reads icon->height() before anything is shown.
        const int side = qCeil(Symbols::boxForFontSize(28));
        setFixedSize(side, side);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        Symbols::paint(painter, rect(), symbol_, Theme::textSecondary());
    }

private:
    Symbol symbol_;
};

// Under the pointer a prominent button fades from 1.0 to 0.85, while a bordered one strengthens
// from 0.10 to 0.16. Prominent leaves borderColour transparent, so it gets no outline.
CommandButton::Look buttonLook(ConfirmationCard::Style style) {
    CommandButton::Look look;
    look.font = Theme::font(13, QFont::Medium);
    look.textColour = Theme::textPrimary();
    look.verticalPadding = 8;
    look.horizontalPadding = 16;
    if (style == ConfirmationCard::Style::Prominent) {
        look.fill = Theme::accent();
        look.fillOpacity = 1.0;
        look.hoveredFillOpacity = 0.85;
    } else {
        // Bordered on the card: a lighter wash of white with a hairline.
        look.fill = Theme::textPrimary();
        look.fillOpacity = 0.10;
        look.hoveredFillOpacity = 0.16;
        look.borderColour = Theme::border();
    }
    return look;
}

QLabel* makeLabel(const QString& text, const QFont& font, const QColor& colour, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setTextFormat(Qt::PlainText);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
    return label;
}

}  // namespace

ConfirmationCard::ConfirmationCard(Symbol symbol, const QString& title, const QString& message, const ButtonSpec& first,
                                   const ButtonSpec& second, int defaultButton, QWidget* parent)
    : QWidget(parent), card_(new Card(this)), defaultIndex_(defaultButton) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, padding, 0, padding);
    outer->addWidget(card_, 0, Qt::AlignHCenter);
    card_->setFixedWidth(cardWidth);

    auto* column = new QVBoxLayout(card_);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(20);

    auto* icon = new SymbolView(symbol, card_);
    Accessibility::hide(icon);
    column->addWidget(icon, 0, Qt::AlignHCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(8);
    title_ = makeLabel(title, Theme::font(15, QFont::DemiBold), Theme::textPrimary(), card_);
    message_ = makeLabel(message, Theme::font(12), Theme::textSecondary(), card_);
    texts->addWidget(title_);
    texts->addWidget(message_);
    column->addLayout(texts);

    first_ = new CommandButton(first.text, buttonLook(first.style), card_);
    second_ = new CommandButton(second.text, buttonLook(second.style), card_);
    for (CommandButton* b : {first_, second_})
        b->setMinimumWidth(qMax(96, b->sizeHint().width()));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch();
    buttons->addWidget(first_);
    buttons->addWidget(second_);
    buttons->addStretch();
    column->addLayout(buttons);
    setTabOrder(first_, second_);
    // The card is exactly as tall as its content at its fixed width: the message wraps to its
    // full height and no stray space opens between the rows.
    // (A first estimate summed by hand: the layout counts its rows only once they are shown.)
    const int textWidth = cardWidth - 2 * padding;
    card_->setFixedHeight(2 * padding + icon->height() + 20 + title_->heightForWidth(textWidth) + 8
                          + message_->heightForWidth(textWidth) + 20
                          + qMax(first_->sizeHint().height(), second_->sizeHint().height()));
}

QSize ConfirmationCard::sizeHint() const { return {cardWidth + 2 * padding, card_->minimumHeight() + 2 * padding}; }

void ConfirmationCard::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Now that its rows are shown the layout can measure them exactly.
    const int h = card_->layout()->totalHeightForWidth(cardWidth);
    if (h > 0 && h != card_->minimumHeight()) {
        card_->setFixedHeight(h);
        updateGeometry();
    }
}

void ConfirmationCard::keyPressEvent(QKeyEvent* event) {
    // Qt hands a key to the parent when the focused child ignores it, which is how Return arrives
    // here. With Shift or another modifier it goes on to QWidget.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        defaultButton()->click();
        return;
    }
    QWidget::keyPressEvent(event);
}
