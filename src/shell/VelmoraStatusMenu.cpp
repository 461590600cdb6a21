/*
 * Fills one QMenu with a status line, an item that brings up the main window, a Guard switch and a
 * quit item, and fills it afresh on each of the service's two change signals. Clicks go to the
 * service, the window manager or the quit callback, and the menu keeps no copy of the Guard's
 * state. Turning the Guard on is immediate; turning it off only raises a confirmation flag and
 * shows the main window.
 */
#include "shell/VelmoraStatusMenu.h"

#include "guard/VelmoraService.h"
#include "shell/WindowLifecycleManager.h"

#include <QMenu>

VelmoraStatusMenu::VelmoraStatusMenu(VelmoraService& service, WindowLifecycleManager& windows,
                                     std::function<void()> requestQuit, QObject* parent)
    : QObject(parent), service_(service), windows_(windows), requestQuit_(std::move(requestQuit)),
      menu_(std::make_unique<QMenu>()) {
    menu_->setTitle(QStringLiteral("Velmora"));
    menu_->setAccessibleName(QStringLiteral("Velmora"));
    rebuild();
    // Queued: a choice in the menu can change the Guard while its action is still being delivered.
    connect(&service_, &VelmoraService::guardEnabledChanged, this, &VelmoraStatusMenu::rebuild, Qt::QueuedConnection);
    connect(&service_, &VelmoraService::isSharingChanged, this, &VelmoraStatusMenu::rebuild, Qt::QueuedConnection);
}

VelmoraStatusMenu::~VelmoraStatusMenu() = default;

void VelmoraStatusMenu::rebuild() {
    const bool on = service_.guardEnabled();
    // clear() deletes the actions the menu owns, and their connections go with them, so repeated
    // rebuilds do not pile up handlers.
    menu_->clear();

    QString state = on ? tr("Guard On") : tr("Guard Off");
    if (service_.isSharing())
        state = on ? tr("Guard On · Sharing") : tr("Guard Off · Sharing");
    QAction* status = menu_->addAction(state);
    status->setEnabled(false);  // a status line, not a command

    QAction* show = menu_->addAction(tr("Show Velmora"));
    connect(show, &QAction::triggered, this, [this] { windows_.showMainWindow(); });

    QAction* toggle = menu_->addAction(on ? tr("Turn Guard Off") : tr("Turn Guard On"));
    connect(toggle, &QAction::triggered, this, &VelmoraStatusMenu::toggleGuard);

    menu_->addSeparator();

    QAction* quit = menu_->addAction(tr("Quit Velmora"));
    connect(quit, &QAction::triggered, this, [this] {
        if (requestQuit_)
            requestQuit_();
    });
}

void VelmoraStatusMenu::toggleGuard() {
    // Read at the moment of the click, not when the menu was built.
    if (!service_.guardEnabled()) {
        service_.setGuardEnabled(true);
        return;
    }
    // The Guard is still on when this returns; the flag is set before the window comes up.
    service_.setShowDisableConfirmation(true);
    windows_.showMainWindow();
}
