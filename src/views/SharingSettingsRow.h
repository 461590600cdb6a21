#pragma once

#include "platform/ShareDetector.h"

#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class SwitchControl;

// The setting "Turn on Guard when sharing starts": a switch like the others, whose subtitle
// says what this desktop lets us see of shares, and which cannot be switched where nothing can
// be seen. It owns no setting: flipping it calls onRequest; it moves on setState.
class SharingSettingsRow : public QWidget {
    Q_OBJECT
public:
    explicit SharingSettingsRow(QWidget* parent = nullptr);

    std::function<void(bool)> onRequest;

    void setState(bool on, ShareDetector::Coverage coverage);

    static QString subtitle(ShareDetector::Coverage coverage);
    static bool canSwitch(ShareDetector::Coverage coverage) { return coverage != ShareDetector::Coverage::None; }

    SwitchControl* control() const { return control_; }
    QString subtitleText() const;

private:
    SwitchControl* control_;
    QLabel* subtitle_;
};
