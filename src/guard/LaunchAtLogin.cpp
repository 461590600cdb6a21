#include "guard/LaunchAtLogin.h"

LoginItemDecision decideLoginItem(bool wanted, AutostartEntry::Status status) {
    const bool registered = status == AutostartEntry::Enabled || status == AutostartEntry::SwitchedOff;
    if (!registered)
        return {false, false};
    if (wanted)
        return {true, false};
    return {false, true};
}

LaunchAtLogin::LaunchAtLogin(AutostartEntry& loginItem, QObject* parent) : QObject(parent), loginItem_(loginItem) {}

void LaunchAtLogin::load(bool stored) { assignLaunchAtLogin(stored); }

bool LaunchAtLogin::refresh() {
    assignRequiresApproval(loginItem_.status() == AutostartEntry::SwitchedOff);
    const LoginItemDecision decision = decideLoginItem(launchAtLogin_, loginItem_.status());
    if (decision.unregister)
        (void)loginItem_.remove();  // a failed silent clean-up is not the user's concern
    if (decision.effective == launchAtLogin_)
        return false;
    assignLaunchAtLogin(decision.effective);  // what the system reports, saved or not
    return true;
}

std::optional<QString> LaunchAtLogin::set(bool on) {
    if (std::optional<QString> error = on ? loginItem_.create() : loginItem_.remove())
        return error;
    assignLaunchAtLogin(on);
    assignRequiresApproval(loginItem_.status() == AutostartEntry::SwitchedOff);
    return std::nullopt;
}

void LaunchAtLogin::assignLaunchAtLogin(bool value) {
    if (value == launchAtLogin_)
        return;
    launchAtLogin_ = value;
    emit launchAtLoginChanged(value);
}

void LaunchAtLogin::assignRequiresApproval(bool value) {
    if (value == requiresApproval_)
        return;
    requiresApproval_ = value;
    emit requiresApprovalChanged(value);
}
