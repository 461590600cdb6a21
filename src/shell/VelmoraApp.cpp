#include "shell/VelmoraApp.h"

#include "desktopfile/InstalledApplications.h"
#include "guard/VelmoraService.h"
#include "guard/WindowGuardService.h"
#include "platform/linux/ApplicationFoldersWatcher.h"
#include "platform/linux/DBusChangeNotifier.h"
#include "platform/linux/DesktopWorkspace.h"
#include "platform/linux/DirectoryDefaultsSuite.h"
#include "platform/linux/LinuxApplicationFolders.h"
#include "platform/linux/QtMainThreadScheduler.h"
#include "platform/linux/XdgAutostartLoginItem.h"
#include "state/AppGroupStore.h"

#include <QCoreApplication>

VelmoraApp::VelmoraApp(QObject* parent) : QObject(parent) {
    Q_ASSERT(QCoreApplication::instance());
    folders_ = std::make_unique<LinuxApplicationFolders>();

    // A folder that cannot be made or opened leaves the store without a suite: it then runs on
    // the default record and never reports a failed write.
    auto suite = DirectoryDefaultsSuite::open(DirectoryDefaultsSuite::userSuiteDirectory(AppGroupStore::suiteName));
    auto notifier = std::make_unique<DBusChangeNotifier>();
    store_ = std::make_unique<AppGroupStore>(std::move(suite), std::move(notifier));

    const ApplicationFolders& folders = *folders_;
    workspace_ = makeDesktopWorkspace([&folders] { return installedApplicationInfos(folders); });
    windowGuard_ = std::make_unique<WindowGuardService>(*workspace_);
    loginItem_ = std::make_unique<XdgAutostartLoginItem>(QCoreApplication::applicationFilePath(),
                                                         XdgAutostartLoginItem::defaultAutostartDir());
    scheduler_ = std::make_unique<QtMainThreadScheduler>();

    // Applications installed or removed while the program runs: their windows are matched from
    // then on, and a catalog on screen may show them.
    foldersWatcher_ = std::make_unique<ApplicationFoldersWatcher>(folders);
    connect(foldersWatcher_.get(), &ApplicationFoldersWatcher::changed, this, [this] {
        workspace_->applicationsChanged();
        emit installedApplicationsChanged();
    });

    service_ = std::make_unique<VelmoraService>(*store_, *windowGuard_, *loginItem_, *scheduler_);

    AppGroupStore::shared_ = store_.get();
    WindowGuardService::shared_ = windowGuard_.get();
    VelmoraService::shared_ = service_.get();

    // Before any window: a Guard stored on is applied at once.
    service_->start();
}

VelmoraApp::~VelmoraApp() {
    VelmoraService::shared_ = nullptr;
    WindowGuardService::shared_ = nullptr;
    AppGroupStore::shared_ = nullptr;
    // The members go in reverse order of their building: service first, folders last.
}
