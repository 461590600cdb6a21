#include "catalog/ApplicationCatalog.h"
#include "guard/WindowGuardService.h"
#include "platform/linux/DesktopWorkspace.h"
#include "platform/linux/LinuxApplicationFolders.h"

#include <QFileSystemWatcher>
#include <QTimer>

namespace {

// Applications installed or removed while the program runs: their windows are matched from
// then on. Changes come in bursts (a package installs many entries), so they are gathered.
void reloadWhenApplicationFoldersChange() {
    auto* watcher = new QFileSystemWatcher;  // lives for the process
    const QStringList folders = LinuxApplicationFolders().folders();
    for (const QString& folder : folders)
        watcher->addPath(folder);  // folders that do not exist are skipped
    auto* settle = new QTimer(watcher);
    settle->setSingleShot(true);
    settle->setInterval(500);
    QObject::connect(watcher, &QFileSystemWatcher::directoryChanged, settle, qOverload<>(&QTimer::start));
    QObject::connect(settle, &QTimer::timeout, [] { reloadDesktopApplications(); });
}

} // namespace

WindowGuardService& WindowGuardService::shared() {
    static WindowGuardService* guard = [] {  // never released
        setDesktopApplicationsProvider([] { return installedApplicationInfos(); });
        Workspace& workspace = desktopWorkspace();
        if (workspace.canHideWindows())
            reloadWhenApplicationFoldersChange();
        return new WindowGuardService(workspace);
    }();
    return *guard;
}
