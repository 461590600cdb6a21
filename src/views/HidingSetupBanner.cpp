/*
 * Builds a tinted notice strip from a reason, an optional follow-up line and an install button.
 * The constructor creates the widgets once, and setState then decides from the setup value and the
 * failure flag which of them show and what they say. A press on the button only calls onInstall;
 * the strip itself changes when its owner calls setState again.
 */
#include "views/HidingSetupBanner.h"

#include "theme/Theme.h"
#include "views/CommandButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

void setColour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

// Plain text format makes QLabel show a reason containing characters such as < or & literally
// instead of detecting it as rich text.
QLabel* makeLabel(QWidget* parent, const QFont& font) {
    auto* label = new QLabel(parent);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

}  // namespace

HidingSetupBanner::HidingSetupBanner(QWidget* parent)
    : QWidget(parent), message_(makeLabel(this, Theme::font(11, QFont::Medium))),
      step_(makeLabel(this, Theme::font(11))) {
    CommandButton::Look look;
    look.font = Theme::font(12, QFont::Medium);
    look.textColour = Theme::textPrimary();
    look.fill = Theme::accent();
    look.fillOpacity = 0.85;
    look.hoveredFillOpacity = 1.0;
    look.verticalPadding = 6;
    look.horizontalPadding = 16;
    install_ = new CommandButton(tr("Install"), look, this);
    install_->setToolTip(tr("Install the Velmora Shell extension so Velmora can hide windows"));
    install_->setAccessibleName(tr("Install"));
    install_->setAccessibleDescription(install_->toolTip());
    install_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // onInstall is looked up at each press, so it can be set or replaced after construction; while
    // it is empty, a press does nothing.
    connect(install_, &QAbstractButton::clicked, this, [this] {
        if (onInstall)
            onInstall();
    });

    setColour(message_, Theme::textPrimary());

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(4);
    texts->addWidget(message_);
    texts->addWidget(step_);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(18, 10, 18, 10);
    row->setSpacing(12);
    row->addLayout(texts, 1);
    row->addWidget(install_, 0, Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Has to come last, because setState uses both labels and the button. It also hides the strip
    // explicitly, so showing the parent does not bring it up before a real state arrives.
    setState({}, HidingSetup::None, false);
}

void HidingSetupBanner::setState(const QString& reason, HidingSetup setup, bool installFailed) {
    setVisible(setup != HidingSetup::None);
    message_->setText(reason);
    // Both values lead to the same button; they differ only in the line beneath the reason, where
    // UntestedShell adds a version warning.
    const bool offerInstall = setup == HidingSetup::Install || setup == HidingSetup::UntestedShell;
    install_->setVisible(offerInstall);
    QString step;
    // The order of the branches sets the priority. LogOutAndIn ignores installFailed, and for
    // UntestedShell a failed install replaces the version warning: UntestedShell with
    // installFailed true gives the error line, with false the warning line. A plain Install
    // without a failure leaves step empty.
    if (setup == HidingSetup::LogOutAndIn) {
        step = tr("Log out and back in once");
        setColour(step_, Theme::warning());
    } else if (offerInstall && installFailed) {
        step = tr("The extension could not be installed.");
        setColour(step_, Theme::error());
    } else if (setup == HidingSetup::UntestedShell) {
        step = tr("The extension is not made for this version of GNOME Shell yet.");
        setColour(step_, Theme::warning());
    }
    step_->setText(step);
    step_->setVisible(!step.isEmpty());
    // Read as one notice; the button stays a control of its own.
    setAccessibleName(tr("Window hiding"));
    setAccessibleDescription(step.isEmpty() ? reason : reason + QLatin1Char(' ') + step);
    // The strip's height is fixed to its size hint, so the surrounding layout has to ask again
    // after the texts or the button have changed.
    updateGeometry();
}

QString HidingSetupBanner::messageText() const { return message_->text(); }
// isVisibleTo asks whether the line would show if the strip did, so the answer does not depend on
// the strip or its window being on screen.
QString HidingSetupBanner::stepText() const { return step_->isVisibleTo(this) ? step_->text() : QString(); }

void HidingSetupBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Theme::withOpacity(Theme::warning(), 0.12));
}
