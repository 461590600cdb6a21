#pragma once

#include "views/ConfirmationCard.h"

#include <functional>

// Asks before App Quit Protection goes on. Return means "Enable"; Escape means "Cancel".
// The sheet never closes itself; its presenter closes it.
class AppQuitProtectionConfirmationSheet : public ConfirmationCard {
    Q_OBJECT
public:
    AppQuitProtectionConfirmationSheet(std::function<void()> onCancel, std::function<void()> onConfirm,
                                       QWidget* parent = nullptr);

    CommandButton* cancelButton() const { return button(0); }
    CommandButton* enableButton() const { return button(1); }

    std::function<void()> onCancel;
    std::function<void()> onConfirm;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
