#pragma once

#include <QString>
#include <functional>
#include <optional>

// The program's own "open at login" entry, in the session's autostart folder. It lives on the
// disk, so every answer comes back later, on the thread that asked, in the order asked.
class AutostartEntry {
public:
    enum Status { Absent = 0, Enabled = 1, SwitchedOff = 2, ProgramNotFound = 3 };
    // The failure's human-readable message, or nothing on success.
    using Done = std::function<void(std::optional<QString> error)>;

    virtual ~AutostartEntry() = default;
    // Read from the system afresh at every call.
    virtual void status(std::function<void(Status)> done) = 0;
    // Writes the entry, switched on.
    virtual void create(Done done) = 0;
    // Takes the entry away; one that is not there is no failure.
    virtual void remove(Done done) = 0;
};
