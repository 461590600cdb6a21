/*
 * Queues writes by key and runs them one at a time on a pool of one thread. Enqueueing adds a job
 * and starts one task for it; the task writes without holding the lock, files the result and posts
 * a delivery to the receiver's thread, where the callbacks run. One mutex guards the queue, the
 * pending bytes, the counts and the results.
 */
#include "files/BackgroundWrites.h"

#include <QMetaObject>

#include <algorithm>

BackgroundWrites::BackgroundWrites(Write write) : write_(std::move(write)) { worker_.setMaxThreadCount(1); }

BackgroundWrites::~BackgroundWrites() { finish(); }

void BackgroundWrites::enqueue(const QByteArray& data, const QString& key, Done done) {
    {
        std::lock_guard lock(mutex_);
        pending_.insert(key, data);
        auto waiting = std::find_if(queue_.begin(), queue_.end(), [&key](const Job& job) { return job.key == key; });
        if (waiting != queue_.end()) {
            waiting->data = data;
            waiting->done.push_back(std::move(done));
            // No new task here: the waiting job already has one, and a second would find the queue
            // empty.
            return;
        }
        queue_.push_back(Job{key, data, {}});
        queue_.back().done.push_back(std::move(done));
        ++unfinished_[key];
    }
    worker_.start([this] { runNext(); });
}

std::optional<QByteArray> BackgroundWrites::pending(const QString& key) const {
    std::lock_guard lock(mutex_);
    const auto it = pending_.constFind(key);
    return it == pending_.constEnd() ? std::nullopt : std::optional<QByteArray>(*it);
}

void BackgroundWrites::finish() {
    worker_.waitForDone();
    deliver();
}

void BackgroundWrites::runNext() {
    Job job;
    {
        std::lock_guard lock(mutex_);
        job = std::move(queue_.front());
        queue_.pop_front();
    }
    const bool written = write_(job.data, job.key);
    std::lock_guard lock(mutex_);
    // A write of the same key asked for while this one ran makes the count 2, so it drops to 1
    // here and the newer pending bytes stay.
    if (--unfinished_[job.key] == 0) {
        unfinished_.remove(job.key);
        pending_.remove(job.key);
    }
    // Later results join the delivery already posted.
    const bool first = results_.empty();
    results_.emplace_back(std::move(job.done), written);
    if (first)
        QMetaObject::invokeMethod(
            &receiver_, [this] { deliver(); }, Qt::QueuedConnection);
}

void BackgroundWrites::deliver() {
    std::vector<std::pair<std::vector<Done>, bool>> results;
    {
        std::lock_guard lock(mutex_);
        results.swap(results_);
    }
    // Unlocked: a result may ask for the next write.
    for (auto& [done, written] : results) {
        for (Done& call : done) {
            if (call)
                call(written);
        }
    }
}
