/*
 * Builds two buttons and a switch, lays them out in two rows and relays presses to callbacks held
 * as public members. Each callback is looked up when the press arrives, so an owner can set it
 * after construction, and an empty one makes the press do nothing. The Guard's state comes in
 * through setGuardEnabled and requests go out through onToggleGuard; the bar keeps no copy of the
 * state.
 */
#include "views/FooterBar.h"

#include "theme/Theme.h"
#include "views/CommandButton.h"
#include "views/GuardToggle.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

FooterBar::FooterBar(bool guardEnabled, QWidget* parent) : QWidget(parent) {
    CommandButton::Look addLook;
    addLook.font = Theme::font(13, QFont::Medium);
    addLook.textColour = Theme::textPrimary();
    addLook.fill = Theme::surface();
    addLook.fillOpacity = 1.0;
    addLook.hoveredFillOpacity = 0.8;
    addLook.verticalPadding = 10;
    add_ = new CommandButton(tr("Add App…"), addLook, this);
    add_->setToolTip(tr("Choose a sensitive application to guard"));
    add_->setAccessibleDescription(add_->toolTip());
    add_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    toggle_ = new GuardToggle(guardEnabled, this);

    CommandButton::Look prepLook;
    prepLook.font = Theme::font(12, QFont::Medium);
    prepLook.textColour = Theme::textPrimary();
    prepLook.fill = Theme::accent();
    prepLook.fillOpacity = 0.15;
    prepLook.hoveredFillOpacity = 0.25;
    prepLook.verticalPadding = 9;
    prepLook.symbol = Symbol::RecordCircle;
    prepLook.symbolWeight = QFont::DemiBold;
    prepLook.symbolFontSize = 12;
    prepLook.symbolSpacing = 6;
    prep_ = new CommandButton(tr("Prep for Recording"), prepLook, this);
    prep_->setToolTip(tr("Hide all guarded apps before you start recording"));
    prep_->setAccessibleDescription(prep_->toolTip());
    prep_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 14, 18, 14);
    column->setSpacing(10);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    // Stretch 1 gives this button the row's spare width, while the switch keeps its own size.
    row->addWidget(add_, 1, Qt::AlignVCenter);
    row->addWidget(toggle_, 0, Qt::AlignVCenter);
    column->addLayout(row);
    column->addWidget(prep_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    connect(add_, &QAbstractButton::clicked, this, [this] {
        if (onAddApplication)
            onAddApplication();
    });
    connect(prep_, &QAbstractButton::clicked, this, [this] {
        if (onPrepForRecording)
            onPrepForRecording();
    });
    toggle_->onChange = [this](bool on) {
        if (onToggleGuard)
            onToggleGuard(on);
    };
}

// Passing a value in does not call onToggleGuard, so an owner can answer a request from inside
// that callback without starting a loop.
void FooterBar::setGuardEnabled(bool on) { toggle_->setOn(on); }

void FooterBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Theme::background());
    // Has to follow the background fill, which would otherwise cover this one-pixel line along the
    // top edge.
    painter.fillRect(QRect(0, 0, width(), 1), Theme::border());
}
