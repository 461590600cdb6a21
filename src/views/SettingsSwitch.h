#pragma once

#include <QAbstractButton>
#include <QWidget>
#include <functional>

class QLabel;

// A switch that only reports: flipping it calls onRequest with the new value and leaves the
// switch as it is; it moves when its owner passes a new value with setOn.
class SwitchControl : public QAbstractButton {
    Q_OBJECT
public:
    explicit SwitchControl(QWidget* parent = nullptr);

    std::function<void(bool)> onRequest;

    void setOn(bool on) { setChecked(on); }
    bool isOn() const { return isChecked(); }

    QSize sizeHint() const override { return {36, 20}; }

protected:
    void nextCheckState() override;
    void paintEvent(QPaintEvent* event) override;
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
