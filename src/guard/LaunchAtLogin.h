#pragma once

#include "platform/AutostartEntry.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

// What to do about the login item, given what the user wants and what the system reports.
struct LoginItemDecision {
    bool effective = false;   // the state launchAtLogin should have
    bool unregister = false;  // remove an item the user does not want (errors ignored)
    friend bool operator==(const LoginItemDecision&, const LoginItemDecision&) = default;
};
LoginItemDecision decideLoginItem(bool wanted, AutostartEntry::Status status);

// "Open at login": the user's wish kept in agreement with the login item the system reports.
// Stores nothing itself: its owner saves launchAtLogin whenever a call says it changed.
class LaunchAtLogin : public QObject {
    Q_OBJECT
public:
    explicit LaunchAtLogin(AutostartEntry& loginItem, QObject* parent = nullptr);

    bool launchAtLogin() const { return launchAtLogin_; }
    bool requiresApproval() const { return requiresApproval_; }

    // The stored wish, as read at start.
    void load(bool stored);
    // Reads the system's status again; an item the user removed turns the wish off, one we do
    // not want is removed. `done` hears, once the status is in, whether launchAtLogin changed
    // (to be saved).
    void refresh(std::function<void(bool changed)> done);
    // Creates or removes the entry. `done` hears the system's message when it refused, and then
    // nothing changed; nothing on success, launchAtLogin then being `on`.
    void set(bool on, AutostartEntry::Done done);

signals:
    void launchAtLoginChanged(bool value);
    void requiresApprovalChanged(bool value);

private:
    void assignLaunchAtLogin(bool value);
    void assignRequiresApproval(bool value);

    AutostartEntry& loginItem_;
    bool launchAtLogin_ = false;
    bool requiresApproval_ = false;
};
