#pragma once

#include "platform/BannerHold.h"

#include <QWidget>
#include <functional>

class QLabel;
class SwitchControl;

// The settings row for holding back guarded applications' banners: the switch, and under it
// which form of hold this desktop has. Reports flips through onRequest; shows what it is given.
class BannerHoldSetting : public QWidget {
    Q_OBJECT
public:
    explicit BannerHoldSetting(QWidget* parent = nullptr);

    std::function<void(bool)> onRequest;

    void setValues(bool on, BannerHold::Form form, BannerHold::Problem problem = BannerHold::Problem::None);

    // What the row says about this desktop; empty while the desktop has not answered.
    static QString formNote(BannerHold::Form form);
    // Why banners are not held now, as the row and the main window say it; empty without a problem.
    static QString problemNote(BannerHold::Problem problem);

    SwitchControl* control() const { return control_; }
    QLabel* formLabel() const { return formLabel_; }

private:
    SwitchControl* control_;
    QLabel* formLabel_;
};
