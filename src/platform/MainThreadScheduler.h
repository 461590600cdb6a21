#pragma once

#include <functional>
#include <memory>

// Time and deferred work on the main thread, so tests can drive both by hand.
class MainThreadScheduler {
public:
    class RepeatingTimer {
    public:
        virtual ~RepeatingTimer() = default;  // destroying the timer stops it
    };

    virtual ~MainThreadScheduler() = default;
    // First firing one interval after the call, then every interval.
    virtual std::unique_ptr<RepeatingTimer> scheduleRepeating(int intervalMs, std::function<void()> tick) = 0;
    // Runs the task later on the main thread, as a task of its own.
    virtual void post(std::function<void()> task) = 0;
};
