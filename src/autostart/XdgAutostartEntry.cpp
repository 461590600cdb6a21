/*
 * Turns the blocking calls of AutostartFile into asynchronous ones. status, create and remove each
 * give run a step for the worker and a callback, and run posts the step's result to the thread
 * receiver_ lives on.
 */
#include "autostart/XdgAutostartEntry.h"

XdgAutostartEntry::XdgAutostartEntry(QString executablePath, QString autostartDir, QString desktopFileID)
    : file_(std::move(executablePath), std::move(autostartDir), std::move(desktopFileID)) {
    // With a single thread, steps run in the order asked, so a status asked after create sees its
    // effect, and file_ needs no lock.
    worker_.setMaxThreadCount(1);
}

// Steps still queued run too; each reaches file_ and receiver_ through this.
XdgAutostartEntry::~XdgAutostartEntry() { worker_.waitForDone(); }

template <typename Result>
void XdgAutostartEntry::run(std::function<Result(AutostartFile&)> step, std::function<void(Result)> done) {
    worker_.start([this, step = std::move(step), done = std::move(done)]() mutable {
        Result result = step(file_);
        // Queued to the receiver: dropped, not run, once the receiver is gone.
        QMetaObject::invokeMethod(
            &receiver_, [done = std::move(done), result = std::move(result)]() mutable { done(std::move(result)); },
            Qt::QueuedConnection);
    });
}

void XdgAutostartEntry::status(std::function<void(Status)> done) {
    run<Status>([](AutostartFile& file) { return file.status(); }, std::move(done));
}

void XdgAutostartEntry::create(Done done) {
    run<std::optional<QString>>([](AutostartFile& file) { return file.create(); }, std::move(done));
}

void XdgAutostartEntry::remove(Done done) {
    run<std::optional<QString>>([](AutostartFile& file) { return file.remove(); }, std::move(done));
}
