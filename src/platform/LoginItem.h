#pragma once

#include <QString>
#include <optional>

// The program's own "open at login" registration.
class LoginItem {
public:
    enum Status { NotRegistered = 0, Enabled = 1, SwitchedOff = 2, NotFound = 3 };

    virtual ~LoginItem() = default;
    // Re-read from the system at every call.
    virtual Status status() const = 0;
    // Each returns the failure's human-readable message, or nothing on success.
    virtual std::optional<QString> registerItem() = 0;
    virtual std::optional<QString> unregisterItem() = 0;
};
