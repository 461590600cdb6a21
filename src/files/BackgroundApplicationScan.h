#pragma once

#include "desktopfile/DesktopAppInfo.h"

#include <QList>
#include <QObject>
#include <QThreadPool>
#include <functional>

// The installed applications the window guard matches windows against, read again on a worker
// thread whenever the folders change. The main thread goes on hiding windows against the list it
// has while a slow or hostile folder is read; the new list replaces it in one step once complete.
//
// The first list is at hand at construction (read on the caller's thread, or handed over from a
// read started earlier): until it exists no window can be matched, so nothing could be hidden
// sooner, and reading each real folder once bounds it.
class BackgroundApplicationScan final : public QObject {
    Q_OBJECT
public:
    using Scan = std::function<QList<DesktopAppInfo>()>;

    // `scan` runs on a worker thread (after the first time): it must only read what it is given.
    explicit BackgroundApplicationScan(Scan scan, QObject* parent = nullptr);
    // `first` gives the first list instead of a run of `scan`.
    BackgroundApplicationScan(Scan scan, const Scan& first, QObject* parent = nullptr);
    // Waits for a scan under way; its result is dropped.
    ~BackgroundApplicationScan() override;

    const QList<DesktopAppInfo>& current() const { return current_; }
    bool isScanning() const { return running_; }

    // Returns at once. Changes while a scan runs are gathered into one more scan after it.
    void rescan();

signals:
    // A new list is current (main thread).
    void scanned();

private:
    void startScan();
    void finish(QList<DesktopAppInfo> result);

    Scan scan_;
    QList<DesktopAppInfo> current_;
    QThreadPool pool_;
    bool running_ = false;
    bool again_ = false;
};
