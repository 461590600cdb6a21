#pragma once

#include "platform/MainThreadScheduler.h"

#include <QList>
#include <deque>
#include <memory>

// Time stands still until the test fires the timers or runs the posted tasks.
class FakeScheduler : public MainThreadScheduler {
public:
    struct Timer {
        int intervalMs = 0;
        std::function<void()> tick;
        bool alive = true;
    };

    std::unique_ptr<RepeatingTimer> scheduleRepeating(int intervalMs, std::function<void()> tick) override {
        auto timer = std::make_shared<Timer>(Timer{intervalMs, std::move(tick), true});
        timers_.append(timer);
        return std::make_unique<Handle>(timer);
    }

    void post(std::function<void()> task) override { posted_.push_back(std::move(task)); }

    // Timers not yet destroyed, in the order they were scheduled.
    QList<std::shared_ptr<Timer>> liveTimers() const {
        QList<std::shared_ptr<Timer>> live;
        for (const auto& t : timers_)
            if (t->alive)
                live.append(t);
        return live;
    }
    int timersScheduled() const { return int(timers_.size()); }

    // One interval passes: every live timer fires once.
    void fireTimers() {
        for (const auto& t : liveTimers())
            if (t->alive)
                t->tick();
    }

    int pendingTasks() const { return int(posted_.size()); }

    // Runs what is queued now, oldest first; tasks they post wait for the next call.
    int runPostedTasks() {
        std::deque<std::function<void()>> batch;
        batch.swap(posted_);
        for (auto& task : batch)
            task();
        return int(batch.size());
    }

private:
    class Handle : public RepeatingTimer {
    public:
        explicit Handle(std::shared_ptr<Timer> timer) : timer_(std::move(timer)) {}
        ~Handle() override { timer_->alive = false; }

    private:
        std::shared_ptr<Timer> timer_;
    };

    QList<std::shared_ptr<Timer>> timers_;
    std::deque<std::function<void()>> posted_;
};
