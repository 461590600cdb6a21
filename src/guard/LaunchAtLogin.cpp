/*
 * Keeps the wish to open at login in step with the login item, whose status and changes are
 * answered through callbacks. Each callback holds a QPointer to this object and drops the answer
 * when it is gone, so done is then not called. The values change only through the two assign
 * methods, which signal real changes alone.
 */
#include "guard/LaunchAtLogin.h"

#include <QPointer>

LoginItemDecision decideLoginItem(bool wanted, AutostartEntry::Status status) {
    // An item that is switched off still counts as registered: the wish stays on and
    // requiresApproval tells the user. With no item, a wish of true becomes false, and nothing is
    // created again.
    const bool registered = status == AutostartEntry::Enabled || status == AutostartEntry::SwitchedOff;
    if (!registered)
        return {false, false};
    if (wanted)
        return {true, false};
    return {false, true};
}

LaunchAtLogin::LaunchAtLogin(AutostartEntry& loginItem, QObject* parent) : QObject(parent), loginItem_(loginItem) {}

void LaunchAtLogin::load(bool stored) { assignLaunchAtLogin(stored); }

void LaunchAtLogin::refresh(std::function<void(bool changed)> done) {
    // The answer may come after this object is gone (the program ending).
    loginItem_.status([self = QPointer(this), done = std::move(done)](AutostartEntry::Status status) {
        if (!self)
            return;
        self->assignRequiresApproval(status == AutostartEntry::SwitchedOff);
        const LoginItemDecision decision = decideLoginItem(self->launchAtLogin_, status);
        if (decision.unregister)
            self->loginItem_.remove(
                [](std::optional<QString>) {});  // a failed silent clean-up is not the user's concern
        // Compared before the assignment below, which overwrites the old wish.
        const bool changed = decision.effective != self->launchAtLogin_;
        self->assignLaunchAtLogin(decision.effective);  // what the system reports, saved or not
        done(changed);
    });
}

void LaunchAtLogin::set(bool on, AutostartEntry::Done done) {
    const auto answered = [self = QPointer(this), on, done = std::move(done)](std::optional<QString> error) {
        if (!self)
            return;
        if (error) {
            done(std::move(error));
            return;
        }
        // Assigned before done runs, so the caller already reads the new value there.
        self->assignLaunchAtLogin(on);
        done(std::nullopt);
        // An entry just created may still be switched off in the system, so the approval flag is
        // read again after either change.
        self->loginItem_.status([self](AutostartEntry::Status status) {
            if (self)
                self->assignRequiresApproval(status == AutostartEntry::SwitchedOff);
        });
    };
    if (on)
        loginItem_.create(answered);
    else
        loginItem_.remove(answered);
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
