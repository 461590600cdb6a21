#pragma once

#include "notifications/HoldRecord.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <mutex>
#include <optional>
#include <vector>

// How the banner hold's record reaches the disk; run on BackgroundHoldRecord's worker. Tests hand
// in slow or failing ones.
struct HoldRecordFiles {
    std::function<HoldRecord::Found(const QString& path)> load = &HoldRecord::load;
    std::function<bool(const QString& path, const QList<HoldRecord>& records)> save = &HoldRecord::save;
};

// The banner hold's record, read and written on a worker thread of its own: a sync to a slow or
// busy disk never holds up the windows. Steps run in the order they were asked for; a write still
// waiting when a newer one comes is replaced by it, so only the newest records reach the disk, and
// every caller hears the result of the write that carried its records or newer ones. Results come
// back on the thread that asked, from its event loop.
class BackgroundHoldRecord {
public:
    using Files = HoldRecordFiles;
    using Loaded = std::function<void(HoldRecord::Found found)>;
    using Saved = std::function<void(bool written)>;

    explicit BackgroundHoldRecord(QString path, Files files = {});
    // Waits until every step asked for has ended, so the newest records are on the disk; their
    // results are not told (the asker is going).
    ~BackgroundHoldRecord();

    void load(Loaded done);
    // No records: the file goes (HoldRecord::save).
    void save(QList<HoldRecord> records, Saved done);

private:
    struct Save {
        QList<HoldRecord> records;
        std::vector<Saved> done;
    };

    // On the worker: the write waiting (one task is started for each).
    void saveWaiting();

    const QString path_;
    const Files files_;
    std::mutex mutex_;  // guards waiting_
    std::optional<Save> waiting_;
    QObject receiver_;    // lives on the asking thread: results are delivered there
    QThreadPool worker_;  // one thread; last, so it has stopped before the rest goes
};
