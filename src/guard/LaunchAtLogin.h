#pragma once

#include "platform/AutostartEntry.h"

#include <QObject>
#include <QString>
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
    // not want is removed. True when launchAtLogin changed (to be saved).
    bool refresh();
    // Registers or removes the item. The system's message when it refused, and then nothing
    // changed; nothing on success, launchAtLogin then being `on`.
    std::optional<QString> set(bool on);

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
