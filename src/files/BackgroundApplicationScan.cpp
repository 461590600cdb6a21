#include "files/BackgroundApplicationScan.h"

#include <QMetaObject>

BackgroundApplicationScan::BackgroundApplicationScan(Scan scan, QObject* parent)
    : BackgroundApplicationScan(scan, scan, parent) {}

BackgroundApplicationScan::BackgroundApplicationScan(Scan scan, const Scan& first, QObject* parent)
    : QObject(parent), scan_(std::move(scan)) {
    pool_.setMaxThreadCount(1);
    pool_.setExpiryTimeout(-1);
    if (first)
        current_ = first();
}

BackgroundApplicationScan::~BackgroundApplicationScan() {
    // The scan reads through objects its owner destroys next; its posted result dies with us.
    pool_.waitForDone();
}

void BackgroundApplicationScan::rescan() {
    if (!scan_)
        return;
    if (running_) {
        again_ = true;
        return;
    }
    startScan();
}

void BackgroundApplicationScan::startScan() {
    running_ = true;
    again_ = false;
    pool_.start([this, scan = scan_] {
        QList<DesktopAppInfo> result = scan();
        QMetaObject::invokeMethod(
            this, [this, result = std::move(result)]() mutable { finish(std::move(result)); }, Qt::QueuedConnection);
    });
}

void BackgroundApplicationScan::finish(QList<DesktopAppInfo> result) {
    running_ = false;
    current_ = std::move(result);
    // The folders changed while this scan read them: its list may already be stale. It is still
    // newer than the one it replaces, so folders that never stop changing cannot starve the guard.
    if (again_)
        startScan();
    emit scanned();
}
