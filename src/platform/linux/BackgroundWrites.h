#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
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
    // Ends every write asked for and runs their results, then stops the worker.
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

    void run();
    void deliver();

    Write write_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> queue_;
    QHash<QString, QByteArray> pending_;
    QHash<QString, int> unfinished_;  // writes per key not yet ended
    std::vector<std::pair<std::vector<Done>, bool>> results_;
    bool busy_ = false;
    bool stopping_ = false;
    QObject receiver_;  // lives on the asking thread: results are delivered there
    std::thread worker_;
};
