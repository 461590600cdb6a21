/*
 * Turns clicks on the card's two buttons, and the Escape key, into calls to the callbacks it was
 * given, and leaves the closing to whoever gave them.
 */
#include "views/AppQuitProtectionConfirmationSheet.h"

#include "views/Accessibility.h"
#include "views/CommandButton.h"

#include <QKeyEvent>

AppQuitProtectionConfirmationSheet::AppQuitProtectionConfirmationSheet(std::function<void()> cancel,
                                                                       std::function<void()> confirm, QWidget* parent)
    : ConfirmationCard(Symbol::LockShieldFill, tr("Enable App Quit Protection?"),
                       tr("Velmora cannot be quit while Guard is on. Turn Guard off first to quit the app."),
                       {tr("Cancel"), Style::Bordered}, {tr("Enable"), Style::Prominent}, 1, parent),
      onCancel(std::move(cancel)), onConfirm(std::move(confirm)) {
    Accessibility::makeModal(this);
    setAccessibleName(tr("Enable App Quit Protection?"));
    connect(cancelButton(), &QAbstractButton::clicked, this, [this] {
        // The callback is looked up at click time, so one replaced later takes effect; calling an
        // empty std::function would throw.
        if (onCancel)
            onCancel();
    });
    connect(enableButton(), &QAbstractButton::clicked, this, [this] {
        if (onConfirm)
            onConfirm();
    });
}

void AppQuitProtectionConfirmationSheet::showEvent(QShowEvent* event) {
    ConfirmationCard::showEvent(event);
    // Comes after the base handler, so that Enable ends up with the focus on each showing.
    enableButton()->setFocus(Qt::OtherFocusReason);
}

void AppQuitProtectionConfirmationSheet::keyPressEvent(QKeyEvent* event) {
    // Escape leaves the protection off, as a Linux dialog's Escape would.
    if (event->key() == Qt::Key_Escape) {
        if (onCancel)
            onCancel();
        // The event stays accepted and skips the base, so Escape goes no further than onCancel.
        return;
    }
    ConfirmationCard::keyPressEvent(event);
}
