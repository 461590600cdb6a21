#include "session/QtMainThreadScheduler.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>

namespace {

class QtRepeatingTimer final : public MainThreadScheduler::RepeatingTimer {
public:
    QtRepeatingTimer(int intervalMs, std::function<void()> tick) {
        timer_.setInterval(intervalMs);
        timer_.setSingleShot(false);
        // A coarse timer may fire up to 5% early; the poll's period is a promise.
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, std::move(tick));
        timer_.start();
    }

private:
    QTimer timer_;
};

}  // namespace

std::unique_ptr<MainThreadScheduler::RepeatingTimer>
QtMainThreadScheduler::scheduleRepeating(int intervalMs, std::function<void()> tick) {
    return std::make_unique<QtRepeatingTimer>(intervalMs, std::move(tick));
}

void QtMainThreadScheduler::post(std::function<void()> task) {
    // Queued on the application object, which lives on the main thread: runs as a task of its own
    // even when posted from inside another one.
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(task), Qt::QueuedConnection);
}
