#pragma once

#include "views/PlainButton.h"

#include <functional>

// The gear button in the window's top trailing corner; pressing it asks for the settings.
class SettingsMenuButton : public PlainButton {
    Q_OBJECT
public:
    explicit SettingsMenuButton(std::function<void()> onTap = {}, QWidget* parent = nullptr);

    std::function<void()> onTap;

    QSize sizeHint() const override { return {28, 28}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};
