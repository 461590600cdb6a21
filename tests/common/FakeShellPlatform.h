#pragma once

#include "platform/ShellPlatform.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QWidget>

// Records what the shell asks of the desktop. Windows are real (unshown) widgets the test
// lists; their visibility is whatever the test says.
class FakeShellPlatform : public ShellPlatform {
public:
    QList<TaskbarPresence> policies;  // every policy set, in order
    int activations = 0;
    QList<QWidget*> madeKey;  // every window made key and put in front, in order
    QStringList alerts;       // message texts of the alerts shown
    QStringList alertInformativeTexts;
    QList<QWidget*> windowList;
    QHash<QWidget*, bool> visible;
    QHash<QWidget*, bool> keyCapable;
    QList<std::function<void(QWidget*)>> willCloseHandlers;

    void setTaskbarPresence(TaskbarPresence policy) override { policies.append(policy); }
    void bringToFront() override { ++activations; }
    QList<QWidget*> windows() const override { return windowList; }
    bool isVisible(QWidget* window) const override { return visible.value(window, false); }
    bool canTakeFocus(QWidget* window) const override { return keyCapable.value(window, false); }
    void showInFront(QWidget* window) override {
        madeKey.append(window);
        visible[window] = true;
    }
    void runWarningAlert(const QString& message, const QString& informativeText) override {
        alerts.append(message);
        alertInformativeTexts.append(informativeText);
    }
    void observeWindowWillClose(std::function<void(QWidget*)> handler) override {
        willCloseHandlers.append(std::move(handler));
    }

    void closeWindow(QWidget* window) {
        for (const auto& h : willCloseHandlers)
            h(window);
        visible[window] = false;
    }
};
