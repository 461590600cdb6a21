#pragma once

#include "views/ConfirmationCard.h"

#include <functional>

// Asks before the Guard goes off. Every way out but "Turn Off" keeps it on: Return and Escape
// both mean "Keep Guard On", which holds focus when the sheet appears. The sheet never closes
// itself; its presenter closes it.
class DisableGuardConfirmationSheet : public ConfirmationCard {
    Q_OBJECT
public:
    enum class DialogButton { keepOn, turnOff };

    DisableGuardConfirmationSheet(std::function<void()> onKeepOn, std::function<void()> onConfirm,
                                  QWidget* parent = nullptr);

    CommandButton* keepOnButton() const { return button(0); }
    CommandButton* turnOffButton() const { return button(1); }

    std::function<void()> onKeepOn;
    std::function<void()> onConfirm;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
