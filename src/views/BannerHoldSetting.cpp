#include "views/BannerHoldSetting.h"

#include "theme/Theme.h"
#include "views/SettingsSwitch.h"

#include <QLabel>
#include <QVBoxLayout>

BannerHoldSetting::BannerHoldSetting(QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* row = new SettingsSwitch(tr("Hide banners from guarded apps"), tr("While Guard is on"),
                                   tr("Holds back message banners from guarded apps while Guard is on"), this);
    control_ = row->control();
    // Reads the outer onRequest at each flip, so it can be set after construction or left empty.
    control_->onRequest = [this](bool on) {
        if (onRequest)
            onRequest(on);
    };
    formLabel_ = new QLabel(this);
    formLabel_->setFont(Theme::font(10));
    formLabel_->setWordWrap(true);
    QPalette p = formLabel_->palette();
    p.setColor(QPalette::WindowText, Theme::textSecondary());
    formLabel_->setPalette(p);
    // Stays hidden until setValues() brings a note, so no blank line shows under the switch.
    formLabel_->hide();
    column->addWidget(row);
    column->addWidget(formLabel_);
}

QString BannerHoldSetting::formNote(BannerHold::Form form) {
    switch (form) {
    case BannerHold::Form::PerApplication:
        return tr("Held back per app on this desktop");
    case BannerHold::Form::AllBanners:
        return tr("This desktop can only hold back all banners at once");
    case BannerHold::Form::Unavailable:
        return tr("Not available on this desktop");
    case BannerHold::Form::Unknown:
        // Unknown falls through to the empty string, which makes setValues() hide the label.
        break;
    }
    return {};
}

QString BannerHoldSetting::problemNote(BannerHold::Problem problem) {
    switch (problem) {
    case BannerHold::Problem::NotRecorded:
        return tr("Banners are not held now: Velmora could not record what it changes");
    case BannerHold::Problem::Refused:
        return tr("Banners are not held now: the notification server refused");
    case BannerHold::Problem::Lifted:
        return tr("Banners are not held now: the hold was lifted outside Velmora");
    case BannerHold::Problem::None:
        break;
    }
    return {};
}

void BannerHoldSetting::setValues(bool on, BannerHold::Form form, BannerHold::Problem problem) {
    control_->setOn(on);
    // A hold that could not be taken is said first: the banners it should hold are shown.
    const bool holdFailed = problem != BannerHold::Problem::None;
    const QString note = holdFailed ? problemNote(problem) : formNote(form);
    QPalette p = formLabel_->palette();
    p.setColor(QPalette::WindowText, holdFailed ? Theme::warning() : Theme::textSecondary());
    formLabel_->setPalette(p);
    formLabel_->setText(note);
    formLabel_->setAccessibleName(note);
    formLabel_->setVisible(!note.isEmpty());
}
