#pragma once

#include "desktopfile/DesktopAppInfo.h"

#include <QList>
#include <QThreadPool>

// The first read of the application folders, started on a thread of its own before anything
// else, so that it runs while the toolkit starts instead of after it. A desktop with hundreds
// of entries, or a cold disk, costs the window that much less.
class EarlyApplicationScan {
public:
    EarlyApplicationScan();
    // Waits for the read if it has not ended; once only.
    QList<DesktopAppInfo> take();

private:
    QList<DesktopAppInfo> result_;  // written by the worker, read once it has ended
    QThreadPool worker_;            // one thread; last, so it has stopped before the result goes
};
