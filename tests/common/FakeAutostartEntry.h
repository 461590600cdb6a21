#pragma once

#include "platform/AutostartEntry.h"

#include <QList>

// An autostart entry whose status the test sets; create and remove succeed and move the status
// unless the test gives them an error message. Answers at once, or, with `deferred`, when the
// test calls answer().
class FakeAutostartEntry : public AutostartEntry {
public:
    Status currentStatus = Absent;
    std::optional<QString> registerError;
    std::optional<QString> unregisterError;
    Status statusAfterRegister = Enabled;
    int registerCalls = 0;
    int unregisterCalls = 0;
    int statusReads = 0;
    bool deferred = false;

    void status(std::function<void(Status)> done) override {
        ++statusReads;
        later([this, done = std::move(done)] { done(currentStatus); });
    }
    void create(Done done) override {
        ++registerCalls;
        later([this, done = std::move(done)] {
            if (!registerError)
                currentStatus = statusAfterRegister;
            done(registerError);
        });
    }
    void remove(Done done) override {
        ++unregisterCalls;
        later([this, done = std::move(done)] {
            if (!unregisterError)
                currentStatus = Absent;
            done(unregisterError);
        });
    }

    // Gives every answer held back, in the order asked (and those they ask for in turn).
    void answer() {
        while (!waiting_.isEmpty())
            waiting_.takeFirst()();
    }

private:
    void later(std::function<void()> step) {
        if (deferred)
            waiting_.append(std::move(step));
        else
            step();
    }
    QList<std::function<void()>> waiting_;
};
