#pragma once

#include "platform/AutostartEntry.h"

// A login item whose status the test sets; register and unregister succeed and move the status
// unless the test gives them an error message.
class FakeAutostartEntry : public AutostartEntry {
public:
    Status currentStatus = Absent;
    std::optional<QString> registerError;
    std::optional<QString> unregisterError;
    Status statusAfterRegister = Enabled;
    int registerCalls = 0;
    int unregisterCalls = 0;
    mutable int statusReads = 0;

    Status status() const override {
        ++statusReads;
        return currentStatus;
    }
    std::optional<QString> create() override {
        ++registerCalls;
        if (registerError)
            return registerError;
        currentStatus = statusAfterRegister;
        return std::nullopt;
    }
    std::optional<QString> remove() override {
        ++unregisterCalls;
        if (unregisterError)
            return unregisterError;
        currentStatus = Absent;
        return std::nullopt;
    }
};
