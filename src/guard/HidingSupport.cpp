/*
 * Keeps the window guard's last answers about hiding windows and signals the differences when
 * asked again. While windows can be hidden, the reason is empty and the setup step is None.
 * refresh() returns true only on the change from cannot to can, which tells the caller to hide
 * what is already open.
 */
#include "guard/HidingSupport.h"

#include "guard/WindowGuardService.h"

HidingSupport::HidingSupport(WindowGuardService& windowGuard, QObject* parent)
    : QObject(parent), windowGuard_(windowGuard) {
    canHideWindows_ = windowGuard_.canHideWindows();
    cannotHideReason_ = canHideWindows_ ? QString() : windowGuard_.cannotHideReason();
    hidingSetup_ = canHideWindows_ ? HidingSetup::None : windowGuard_.hidingSetup();
}

bool HidingSupport::refresh() {
    const bool could = canHideWindows_;
    const bool now = windowGuard_.canHideWindows();
    const QString reason = now ? QString() : windowGuard_.cannotHideReason();
    const HidingSetup setup = now ? HidingSetup::None : windowGuard_.hidingSetup();
    if (reason != cannotHideReason_) {
        cannotHideReason_ = reason;
        emit cannotHideReasonChanged(reason);
    }
    if (setup != hidingSetup_) {
        hidingSetup_ = setup;
        emit hidingSetupChanged(setup);
    }
    if (now != canHideWindows_) {
        canHideWindows_ = now;
        emit canHideWindowsChanged(now);
    }
    return now && !could;
}

bool HidingSupport::install() {
    if (hidingSetup_ != HidingSetup::Install && hidingSetup_ != HidingSetup::UntestedShell)
        return false;
    const bool installed = windowGuard_.installHidingSupport();
    // The two flags are opposites, so equal values mean a change: a first failure (false, false)
    // sets the flag, a later success (true, true) clears it.
    if (installed == hidingSetupFailed_) {
        hidingSetupFailed_ = !installed;
        emit hidingSetupFailedChanged(hidingSetupFailed_);
    }
    return refresh();
}
