/*
 * Reads the installed applications on a thread of its own from construction on; take() blocks
 * until that list is complete.
 */
#include "platform/linux/EarlyApplicationScan.h"

#include "desktopfile/InstalledApplications.h"
#include "platform/linux/LinuxApplicationFolders.h"

EarlyApplicationScan::EarlyApplicationScan()
    : result_(std::async(std::launch::async, [] { return installedApplicationInfos(LinuxApplicationFolders()); })) {}

QList<DesktopAppInfo> EarlyApplicationScan::take() { return result_.get(); }
