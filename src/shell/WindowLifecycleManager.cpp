#include "shell/WindowLifecycleManager.h"

#include "platform/ShellPlatform.h"

WindowLifecycleManager::WindowLifecycleManager(ShellPlatform& platform) : platform_(platform) {}

void WindowLifecycleManager::showMainWindow() {
    platform_.setTaskbarPresence(ShellPlatform::TaskbarPresence::OnTaskbar);
    platform_.bringToFront();
    if (mainWindow && platform_.isVisible(mainWindow)) {
        platform_.showInFront(mainWindow);
        return;
    }
    if (openWindowAction)
        openWindowAction(mainWindowIdentifier);

    QWidget* chosen = mainWindow.data();
    if (!chosen) {
        const QList<QWidget*> windows = platform_.windows();
        for (QWidget* w : windows) {
            if (platform_.isVisible(w) || platform_.canTakeFocus(w)) {
                chosen = w;
                break;
            }
        }
    }
    if (!chosen)
        return;
    platform_.showInFront(chosen);
    mainWindow = chosen;
}
