#pragma once

#include <QString>
#include <optional>

// The program's own "open at login" entry, in the session's autostart folder.
class AutostartEntry {
public:
    enum Status { Absent = 0, Enabled = 1, SwitchedOff = 2, ProgramNotFound = 3 };

    virtual ~AutostartEntry() = default;
    // Re-read from the system at every call.
    virtual Status status() const = 0;
    // Writes the entry, switched on / takes it away. Each returns the failure's human-readable
    // message, or nothing on success.
    virtual std::optional<QString> create() = 0;
    virtual std::optional<QString> remove() = 0;
};
