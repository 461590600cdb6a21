#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

// Runs a suite's writes on one worker thread, in the order they were asked for, and hands each
// result back on the thread that asked, from its event loop. Until a write has ended, the bytes
// it carries are what the key holds for this process. A write still waiting when a newer one for
// the same key comes is replaced by it: only the newest bytes reach the disk, and every caller
// hears the result.
class BackgroundWrites {
public:
    using Write = std::function<bool(const QByteArray& data, const QString& key)>;
    using Done = std::function<void(bool written)>;

    explicit BackgroundWrites(Write write);
    // Ends every write asked for and runs their results.
    ~BackgroundWrites();

    void enqueue(const QByteArray& data, const QString& key, Done done);
    // The newest bytes asked for under the key while a write of it has not ended.
    std::optional<QByteArray> pending(const QString& key) const;
    // Waits until every write asked for has ended, then runs the results here.
    void finish();

private:
    struct Job {
        QString key;
        QByteArray data;
        std::vector<Done> done;
    };

    // On the worker: the oldest job waiting (one task is started for each job queued).
    void runNext();
    void deliver();

    Write write_;
    mutable std::mutex mutex_;  // guards what follows, up to the pool
    std::deque<Job> queue_;
    QHash<QString, QByteArray> pending_;
    QHash<QString, int> unfinished_;  // writes per key not yet ended
    std::vector<std::pair<std::vector<Done>, bool>> results_;
    QObject receiver_;    // lives on the asking thread: results are delivered there
    QThreadPool worker_;  // one thread; last, so it has stopped before the rest goes
};
