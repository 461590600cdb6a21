/*
 * Fills a two-button confirmation card and turns button clicks and Escape into calls to two public
 * callbacks. Escape and the first button share onKeepOn; here, onConfirm runs only from a click on
 * the second.
 */
#include "views/DisableGuardConfirmationSheet.h"

#include "views/Accessibility.h"
#include "views/CommandButton.h"

#include <QKeyEvent>

DisableGuardConfirmationSheet::DisableGuardConfirmationSheet(std::function<void()> keepOn,
                                                             std::function<void()> confirm, QWidget* parent)
    : ConfirmationCard(Symbol::Viewfinder, tr("Turn Guard off?"),
                       tr("Guarded apps will become visible on your desktop until you turn Guard on again. "
                          "Closing the window will quit Velmora once Guard is off."),
                       {tr("Keep Guard On"), Style::Prominent}, {tr("Turn Off"), Style::Bordered}, 0, parent),
      onKeepOn(std::move(keepOn)), onConfirm(std::move(confirm)) {
    Accessibility::makeModal(this);
    setAccessibleName(tr("Turn Guard off?"));
    keepOnButton()->setToolTip(tr("Leave the Guard on"));
    turnOffButton()->setToolTip(tr("Turn the Guard off; guarded apps become visible"));
    // Both handlers read the public member at click time, so a callback replaced after
    // construction takes effect and an empty one makes the click do nothing.
    connect(keepOnButton(), &QAbstractButton::clicked, this, [this] {
        if (onKeepOn)
            onKeepOn();
    });
    connect(turnOffButton(), &QAbstractButton::clicked, this, [this] {
        if (onConfirm)
            onConfirm();
    });
}

void DisableGuardConfirmationSheet::showEvent(QShowEvent* event) {
    ConfirmationCard::showEvent(event);
    // Comes after the base handler so that this focus choice is the last one made.
    keepOnButton()->setFocus(Qt::OtherFocusReason);
}

void DisableGuardConfirmationSheet::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        if (onKeepOn)
            onKeepOn();
        // Escape stops here even when onKeepOn is empty; the base class doesn't see it.
        return;
    }
    ConfirmationCard::keyPressEvent(event);
}
