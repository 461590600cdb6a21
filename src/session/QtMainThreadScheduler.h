#pragma once

#include "platform/MainThreadScheduler.h"

// Timers and deferred tasks on the Qt event loop of the main thread.
class QtMainThreadScheduler final : public MainThreadScheduler {
public:
    std::unique_ptr<RepeatingTimer> scheduleRepeating(int intervalMs, std::function<void()> tick) override;
    void post(std::function<void()> task) override;
};
