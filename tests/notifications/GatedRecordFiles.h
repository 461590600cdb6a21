#pragma once

#include "notifications/BackgroundHoldRecord.h"

#include <QThread>

#include <condition_variable>
#include <memory>
#include <mutex>

// The banner hold's record on a disk as slow as the test wants: each load and each save waits
// until the test opens its gate, then reads or writes the real file (a save the test fails writes
// nothing). It tells whether any of them ran on the test's own (GUI) thread; one that does is not
// held there, so a test fails rather than hangs.
class GatedRecordFiles {
public:
    explicit GatedRecordFiles(bool loadsOpen = false) { gates_->loadsOpen = loadsOpen; }

    HoldRecordFiles files() const {
        return {[g = gates_](const QString& path) {
                    g->pass(g->loadsOpen, g->loading);
                    return HoldRecord::load(path);
                },
                [g = gates_](const QString& path, const QList<HoldRecord>& records) {
                    const bool written = g->pass(g->savesOpen, g->saving) && HoldRecord::save(path, records);
                    std::lock_guard lock(g->mutex);
                    ++g->savesEnded;
                    return written;
                }};
    }

    void openLoads() { open(gates_->loadsOpen); }
    // Every save from now on writes, or fails.
    void openSaves(bool succeed = true) {
        std::lock_guard lock(gates_->mutex);
        gates_->savesSucceed = succeed;
        gates_->savesOpen = true;
        gates_->opened.notify_all();
    }
    void openAll() {
        openLoads();
        openSaves();
    }

    bool loading() const { return read(gates_->loading) > 0; }
    bool saving() const { return read(gates_->saving) > 0; }
    int savesEnded() const { return read(gates_->savesEnded); }
    bool ranOnTheGuiThread() const {
        std::lock_guard lock(gates_->mutex);
        return gates_->onTheGuiThread;
    }

private:
    struct Gates {
        std::mutex mutex;
        std::condition_variable opened;
        bool loadsOpen = false;
        bool savesOpen = false;
        bool savesSucceed = true;
        int loading = 0;  // waiting at the gate now
        int saving = 0;
        int savesEnded = 0;
        bool onTheGuiThread = false;
        QThread* guiThread = QThread::currentThread();

        // Waits until the gate is open; whether saves are to succeed.
        bool pass(const bool& gate, int& waiting) {
            std::unique_lock lock(mutex);
            if (QThread::currentThread() == guiThread) {
                onTheGuiThread = true;
                return savesSucceed;
            }
            ++waiting;
            opened.wait(lock, [&gate] { return gate; });
            --waiting;
            return savesSucceed;
        }
    };

    void open(bool& gate) {
        std::lock_guard lock(gates_->mutex);
        gate = true;
        gates_->opened.notify_all();
    }
    int read(const int& value) const {
        std::lock_guard lock(gates_->mutex);
        return value;
    }

    std::shared_ptr<Gates> gates_ = std::make_shared<Gates>();
};
