#pragma once

#include "platform/ShellPlatform.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>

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
    QList<std::function<void(SessionEnd&)>> sessionEndHandlers;
    QList<std::function<void()>> endingHandlers;

    void setTaskbarPresence(TaskbarPresence policy) override { policies.append(policy); }
    void bringToFront() override { ++activations; }
    QList<QWidget*> windows() const override { return windowList; }
    bool isVisible(QWidget* window) const override { return visible.value(window, false); }
    bool canTakeFocus(QWidget* window) const override { return keyCapable.value(window, false); }
    void showInFront(QWidget* window) override {
        madeKey.append(window);
        visible[window] = true;
    }
    void showWarning(const QString& message, const QString& informativeText) override {
        alerts.append(message);
        alertInformativeTexts.append(informativeText);
    }
    void observeWindowWillClose(std::function<void(QWidget*)> handler) override {
        willCloseHandlers.append(std::move(handler));
    }

    void observeSessionEnd(std::function<void(SessionEnd&)> handler) override {
        sessionEndHandlers.append(std::move(handler));
    }
    void observeProgramEnding(std::function<void()> handler) override { endingHandlers.append(std::move(handler)); }

    // A logout as the session manager announces it.
    void endSession(SessionEnd& session) {
        for (const auto& h : sessionEndHandlers)
            h(session);
    }
    // The session manager's last word: the program ends now.
    void endProgram() {
        for (const auto& h : endingHandlers)
            h();
    }

    void closeWindow(QWidget* window) {
        for (const auto& h : willCloseHandlers)
            h(window);
        visible[window] = false;
    }
};

// The session manager during one logout: whether it lets the program show a dialog, and what the
// program told it.
struct FakeSessionEnd : ShellPlatform::SessionEnd {
    bool interaction = true;
    std::function<void()> whileAsked;  // runs while the program waits for leave to show a dialog
    int interactionRequests = 0;
    bool released = false;
    bool cancelled = false;

    bool allowsInteraction() override {
        ++interactionRequests;
        if (whileAsked)
            whileAsked();
        return interaction;
    }
    void release() override { released = true; }
    void cancel() override { cancelled = true; }
};
