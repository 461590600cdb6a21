/*
 * Reads the installed applications once on a worker; taking the list waits for that read, then
 * moves the list out.
 */
#include "files/EarlyApplicationScan.h"

#include "desktopfile/InstalledApplications.h"
#include "files/LinuxApplicationFolders.h"

EarlyApplicationScan::EarlyApplicationScan() {
    worker_.setMaxThreadCount(1);
    worker_.start([this] { result_ = installedApplicationInfos(LinuxApplicationFolders()); });
}

QList<DesktopAppInfo> EarlyApplicationScan::take() {
    worker_.waitForDone();
    return std::move(result_);
}
