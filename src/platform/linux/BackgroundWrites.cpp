/*
 * One worker thread takes jobs from the front of a queue, runs the write function on them and
 * stores the outcomes, which are then handed to the callbacks on the asking side. Both sides share
 * the queue, the pending bytes, the per-key counts and the results under one mutex. It is released
 * around the write and the callbacks, so a slow disk does not hold up enqueue() or pending().
 */
#include "platform/linux/BackgroundWrites.h"

#include <QMetaObject>

#include <algorithm>

// The thread starts here and uses the other members at once, so worker_ has to stay the last one
// declared.
BackgroundWrites::BackgroundWrites(Write write) : write_(std::move(write)), worker_([this] { run(); }) {}

BackgroundWrites::~BackgroundWrites() {
    finish();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    worker_.join();
}

void BackgroundWrites::enqueue(const QByteArray& data, const QString& key, Done done) {
    {
        std::lock_guard lock(mutex_);
        pending_.insert(key, data);
        auto waiting = std::find_if(queue_.begin(), queue_.end(), [&key](const Job& job) { return job.key == key; });
        if (waiting != queue_.end()) {
            waiting->data = data;
            waiting->done.push_back(std::move(done));
            return;
        }
        queue_.push_back(Job{key, data, {}});
        queue_.back().done.push_back(std::move(done));
        ++unfinished_[key];
    }
    wake_.notify_one();
}

std::optional<QByteArray> BackgroundWrites::pending(const QString& key) const {
    std::lock_guard lock(mutex_);
    const auto it = pending_.constFind(key);
    return it == pending_.constEnd() ? std::nullopt : std::optional<QByteArray>(*it);
}

void BackgroundWrites::finish() {
    {
        std::unique_lock lock(mutex_);
        // A job being written has already left the queue, so an empty queue alone does not mean
        // idle; busy_ covers that gap.
        idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
    }
    deliver();
}

void BackgroundWrites::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty())
            return;  // stopping, and nothing left
        Job job = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        const bool written = write_(job.data, job.key);
        lock.lock();
        busy_ = false;
        // If a newer write of the key was queued during this one, the count goes from 2 to 1 and
        // pending_ keeps the newer bytes.
        if (--unfinished_[job.key] == 0) {
            unfinished_.remove(job.key);
            pending_.remove(job.key);
        }
        const bool first = results_.empty();
        results_.emplace_back(std::move(job.done), written);
        // One posted call takes the whole list, so only the result that finds it empty posts one.
        if (first)
            QMetaObject::invokeMethod(&receiver_, [this] { deliver(); }, Qt::QueuedConnection);
        if (queue_.empty())
            idle_.notify_all();
    }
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
