/*
 * Builds the row for the sharing setting and adapts it to how much of screen sharing the desktop
 * can report. The coverage picks the subtitle, decides whether the switch can be used and selects
 * what a screen reader hears. A flip is passed on through onRequest, and setState applies the
 * answer to switch, subtitle and description together so that they agree.
 */
#include "views/SharingSettingsRow.h"

#include "theme/Theme.h"
#include "views/SettingsSwitch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QLabel* label(const QString& text, const QFont& font, const QColor& colour, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setFont(font);
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    return l;
}

}  // namespace

QString SharingSettingsRow::subtitle(ShareDetector::Coverage coverage) {
    // All enumerators are listed without a default, so a compiler that warns about unhandled
    // enumerators can point out a new one. Unknown and Everything share the general text after the
    // switch: coverage not yet known is not presented as a limit.
    switch (coverage) {
    case ShareDetector::Coverage::None:
        return tr("Sharing can't be detected on this desktop");
    case ShareDetector::Coverage::PortalOnly:
        return tr("Screen sharing and recording through the desktop portal; X11 capture (XShm/XComposite) "
                  "isn't detected");
    case ShareDetector::Coverage::Unknown:
    case ShareDetector::Coverage::Everything:
        break;
    }
    return tr("Screen sharing and recording");
}

SharingSettingsRow::SharingSettingsRow(QWidget* parent) : QWidget(parent), control_(new SwitchControl(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    const QString title = tr("Turn on Guard when sharing starts");
    auto* titleLabel = label(title, Theme::font(12, QFont::Medium), Theme::textPrimary(), this);
    // The buddy ties the title to the switch, which gives assistive technology the relation
    // between the two.
    titleLabel->setBuddy(control_);
    // Unknown is a placeholder until the first setState call brings the real coverage.
    subtitle_ = label(subtitle(ShareDetector::Coverage::Unknown), Theme::font(10), Theme::textSecondary(), this);
    texts->addWidget(titleLabel);
    texts->addWidget(subtitle_);
    row->addLayout(texts, 1);
    row->addWidget(control_, 0, Qt::AlignVCenter);

    control_->setAccessibleName(title);
    const QString hint = tr("Turns Guard on when a screen share or recording starts, and off again when it ends");
    control_->setAccessibleDescription(hint);
    control_->setToolTip(hint);
    control_->onRequest = [this](bool on) {
        if (onRequest)
            onRequest(on);
    };
}

void SharingSettingsRow::setState(bool on, ShareDetector::Coverage coverage) {
    control_->setOn(on);
    // Only None disables the switch. Its position still follows the setting, so a setting that is
    // on stays visible as on even where it cannot be changed.
    control_->setEnabled(canSwitch(coverage));
    subtitle_->setText(subtitle(coverage));
    // Where the switch cannot act, a screen reader hears why along with it.
    control_->setAccessibleDescription(canSwitch(coverage) ? control_->toolTip() : subtitle(coverage));
}

QString SharingSettingsRow::subtitleText() const { return subtitle_->text(); }
