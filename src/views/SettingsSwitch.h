#pragma once

#include "views/PlainButton.h"

#include <QWidget>
#include <functional>

class QLabel;

// A switch that only reports: flipping it (a click, Space, or a screen reader's Toggle action)
// calls onRequest with the new value and leaves the switch as it is; it moves when its owner
// passes a new value with setOn.
class SwitchControl : public PlainButton {
    Q_OBJECT
public:
    explicit SwitchControl(QWidget* parent = nullptr);

    std::function<void(bool)> onRequest;

    void setOn(bool on);
    bool isOn() const { return isOn_; }

    QSize sizeHint() const override { return {36, 20}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool isOn_ = false;
};

// One setting: its title over a subtitle, with the switch at the trailing edge. A screen reader
// reads the switch by its title and its hint; the visible subtitle is worded for the eye.
class SettingsSwitch : public QWidget {
    Q_OBJECT
public:
    SettingsSwitch(const QString& title, const QString& subtitle, const QString& hint, QWidget* parent = nullptr);

    SwitchControl* control() const { return control_; }

private:
    SwitchControl* control_;
};
