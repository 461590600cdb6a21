#pragma once

#include "platform/Workspace.h"

#include <QObject>
#include <QString>

class WindowGuardService;

// Whether this desktop lets us hide other applications' windows, why not, and the step the
// user can take about it (installing our desktop piece, logging out and in). The desktop is
// asked again on every refresh; the signals tell only what changed.
class HidingSupport : public QObject {
    Q_OBJECT
public:
    explicit HidingSupport(WindowGuardService& windowGuard, QObject* parent = nullptr);

    bool canHideWindows() const { return canHideWindows_; }
    QString cannotHideReason() const { return cannotHideReason_; }
    HidingSetup hidingSetup() const { return hidingSetup_; }
    bool hidingSetupFailed() const { return hidingSetupFailed_; }

    // True when windows can be hidden now and could not before.
    bool refresh();
    // Takes the Install step when the desktop offers one, then refreshes; true as refresh().
    bool install();

signals:
    void canHideWindowsChanged(bool value);
    void cannotHideReasonChanged(const QString& value);
    void hidingSetupChanged(HidingSetup value);
    void hidingSetupFailedChanged(bool value);

private:
    WindowGuardService& windowGuard_;
    bool canHideWindows_ = false;
    QString cannotHideReason_;
    HidingSetup hidingSetup_ = HidingSetup::None;
    bool hidingSetupFailed_ = false;
};
