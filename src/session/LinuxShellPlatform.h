#pragma once

#include "platform/ShellPlatform.h"

#include <QObject>
#include <QPointer>

class QMessageBox;

// The shell's desktop operations with Qt Widgets; on X11 the taskbar presence and activation go
// through the window manager's own protocol (EWMH), which every X11 desktop honours. A logout comes
// from Qt's session management: its commit-data request, then the application's quit event.
class LinuxShellPlatform final : public QObject, public ShellPlatform {
public:
    LinuxShellPlatform();
    ~LinuxShellPlatform() override;

    void setTaskbarPresence(TaskbarPresence policy) override;
    void bringToFront() override;
    QList<QWidget*> windows() const override;
    bool isVisible(QWidget* window) const override;
    bool canTakeFocus(QWidget* window) const override;
    void showInFront(QWidget* window) override;
    void showWarning(const QString& message, const QString& informativeText) override;
    void observeWindowWillClose(std::function<void(QWidget* window)> handler) override;
    void observeSessionEnd(std::function<void(SessionEnd& session)> handler) override;
    void observeProgramEnding(std::function<void()> handler) override;

    TaskbarPresence taskbarPresence() const { return policy_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TaskbarPresence policy_ = TaskbarPresence::OnTaskbar;
    QList<std::function<void(QWidget*)>> willClose_;
    QList<std::function<void(SessionEnd&)>> sessionEnd_;
    QList<std::function<void()>> ending_;
    QPointer<QMessageBox> alert_;
};
