#include "notifications/BackgroundHoldRecord.h"

#include <QMetaObject>

BackgroundHoldRecord::BackgroundHoldRecord(QString path, Files files)
    : path_(std::move(path)), files_(std::move(files)) {
    worker_.setMaxThreadCount(1);
}

// A result still posted dies with receiver_, unrun.
BackgroundHoldRecord::~BackgroundHoldRecord() { worker_.waitForDone(); }

void BackgroundHoldRecord::load(Loaded done) {
    worker_.start([this, done = std::move(done)] {
        HoldRecord::Found found = files_.load(path_);
        QMetaObject::invokeMethod(
            &receiver_, [done, found = std::move(found)] { done(found); }, Qt::QueuedConnection);
    });
}

void BackgroundHoldRecord::save(QList<HoldRecord> records, Saved done) {
    {
        std::lock_guard lock(mutex_);
        if (waiting_) {
            waiting_->records = std::move(records);
            waiting_->done.push_back(std::move(done));
            return;
        }
        waiting_ = Save{std::move(records), {}};
        waiting_->done.push_back(std::move(done));
    }
    worker_.start([this] { saveWaiting(); });
}

void BackgroundHoldRecord::saveWaiting() {
    Save save;
    {
        std::lock_guard lock(mutex_);
        save = std::move(*waiting_);
        waiting_.reset();
    }
    const bool written = files_.save(path_, save.records);
    QMetaObject::invokeMethod(
        &receiver_,
        [done = std::move(save.done), written] {
            for (const Saved& call : done) {
                if (call)
                    call(written);
            }
        },
        Qt::QueuedConnection);
}
