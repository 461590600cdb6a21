#include "shell/VelmoraApp.h"

#include "autostart/AutostartTakeover.h"
#include "autostart/LoginItemLaunch.h"
#include "autostart/XdgAutostartEntry.h"
#include "catalog/AppIconLoader.h"
#include "catalog/ApplicationCatalog.h"
#include "desktopfile/InstalledApplications.h"
#include "desktops/DesktopWorkspace.h"
#include "files/ApplicationFoldersWatcher.h"
#include "files/BackgroundApplicationScan.h"
#include "files/DirectoryDefaultsSuite.h"
#include "files/LinuxApplicationFolders.h"
#include "gnome/GnomeShellWorkspace.h"
#include "guard/PreferredShareDetector.h"
#include "guard/VelmoraService.h"
#include "guard/WindowGuardService.h"
#include "notifications/HoldRecord.h"
#include "notifications/NotificationBannerHold.h"
#include "session/DBusChangeNotifier.h"
#include "session/FreedesktopNotifier.h"
#include "session/LinuxShellPlatform.h"
#include "session/QtMainThreadScheduler.h"
#include "session/QuitSignals.h"
#include "session/SessionBus.h"
#include "session/SingleInstance.h"
#include "sharing/PipeWireShareDetector.h"
#include "shell/DesktopShell.h"
#include "shell/WindowLifecycleManager.h"
#include "state/AppGroupStore.h"
#include "views/ContentView.h"
#include "views/SettingsWiring.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QPointer>
#include <QSystemTrayIcon>

ApplicationCatalog VelmoraApp::applicationCatalog() const {
    return ApplicationCatalog(applicationScan_->current(), appIcons_.get());
}

QWidget* VelmoraApp::makeMainWindowContent() {
    auto* content = new ContentView(*service_, *folders_);
    wireSettings(*content, *service_);
    // The window lists what the background scan read, and follows each new scan: it never reads
    // the application folders itself.
    content->setCatalog(applicationCatalog());
    connect(this, &VelmoraApp::installedApplicationsChanged, content,
            [this, content] { content->setCatalog(applicationCatalog()); });
    return content;
}

VelmoraApp::VelmoraApp(QObject* parent) : VelmoraApp(nullptr, {}, parent) {}

VelmoraApp::VelmoraApp(std::unique_ptr<SingleInstance> instance, std::function<QList<DesktopAppInfo>()> firstScan,
                       QObject* parent)
    : QObject(parent), instance_(std::move(instance)) {
    Q_ASSERT(QCoreApplication::instance());
    // A termination signal ends the event loop without asking; the root then tears down in
    // order. Caught before any part is built, so a signal is never the default death. The
    // windows close with the program: nothing may say it goes on in the background.
    auto ending = std::make_shared<QPointer<DesktopShell>>();  // the shell, once it exists
    terminationSignals_ = std::make_unique<TerminationSignals>([ending](int) {
        if (*ending)
            (*ending)->quitting();
        QCoreApplication::exit(0);
    });
    folders_ = std::make_unique<LinuxApplicationFolders>();

    // A folder that cannot be made or opened leaves the store without a suite: it then runs on
    // the default record, and the main window says that nothing can be saved.
    const QString suiteDirectory = DirectoryDefaultsSuite::userSuiteDirectory(AppGroupStore::suiteName);
    auto suite = DirectoryDefaultsSuite::open(suiteDirectory);
    // A save syncs to disk; the window must not wait for that.
    if (suite)
        suite->writeInBackground();
    auto notifier = std::make_unique<DBusChangeNotifier>();
    store_ = std::make_unique<AppGroupStore>(std::move(suite), std::move(notifier), suiteDirectory);

    const ApplicationFolders& folders = *folders_;
    const BackgroundApplicationScan::Scan read = [&folders] { return installedApplicationInfos(folders); };
    applicationScan_ = std::make_unique<BackgroundApplicationScan>(read, firstScan ? firstScan : read);
    const BackgroundApplicationScan& scan = *applicationScan_;
    appIcons_ = std::make_unique<AppIconLoader>(folders);
    workspace_ = makeDesktopWorkspace([&scan] { return scan.current(); });
    windowGuard_ = std::make_unique<WindowGuardService>(*workspace_);
    // An entry under the earlier name becomes this one before anyone reads the status.
    takeOverLegacyAutostartEntry(AutostartFile::defaultAutostartDir(), applicationID);
    loginItem_ = std::make_unique<XdgAutostartEntry>(QCoreApplication::applicationFilePath(),
                                                     AutostartFile::defaultAutostartDir());
    scheduler_ = std::make_unique<QtMainThreadScheduler>();

    // Applications installed or removed while the program runs: their windows are matched from
    // then on, and a catalog on screen may show them. The folders are read on a worker thread, so
    // a rescan never delays a hide; windows are matched afresh once the new list is complete.
    foldersWatcher_ = std::make_unique<ApplicationFoldersWatcher>(folders);
    connect(foldersWatcher_.get(), &ApplicationFoldersWatcher::changed, applicationScan_.get(),
            &BackgroundApplicationScan::rescan);
    connect(applicationScan_.get(), &BackgroundApplicationScan::scanned, this, [this] {
        workspace_->applicationsChanged();
        appIcons_->rereadThemes();
        emit installedApplicationsChanged();
    });

    // Shares starting and ending, from the PipeWire graph. On GNOME Shell our extension sees the
    // same casts at their source and hides guarded windows in the turn one starts: it is heard
    // while it runs, the PipeWire graph otherwise, so that no cast counts twice.
    shareDetector_ = std::make_unique<PipeWireShareDetector>(PipeWireShareDetector::isWaylandSession());
    // Banners of guarded applications, held with the notification server's own controls; a hold
    // a crashed run left behind is put back (or kept, for a Guard still on) as it starts.
    // On GNOME Shell the hold is Velmora's Shell extension's, per application.
    if (sessionBusExists())
        bannerHold_ =
            std::make_unique<NotificationBannerHold>(QDBusConnection::sessionBus(), HoldRecord::defaultPath());

    ShareDetector* shares = shareDetector_.get();
    if (auto* gnome = dynamic_cast<GnomeShellWorkspace*>(workspace_.get())) {
        combinedShares_ = std::make_unique<PreferredShareDetector>(gnome->shares(), *shareDetector_);
        shares = combinedShares_.get();
    }
    service_ = std::make_unique<VelmoraService>(*store_, *windowGuard_, *loginItem_, *scheduler_);
    service_->setBannerHold(bannerHold_.get());

    // The delegate exists, bound to the service, before the service starts.
    shellPlatform_ = std::make_unique<LinuxShellPlatform>();
    desktopNotifier_ = std::make_unique<FreedesktopNotifier>();
    VelmoraService& service = *service_;
    shell_ = std::make_unique<DesktopShell>(DesktopShell::Dependencies{
        *store_, service, *scheduler_, *shellPlatform_, *desktopNotifier_, [] { return launchedAsLoginItem(); },
        [] { return QSystemTrayIcon::isSystemTrayAvailable(); }, [this] { return makeMainWindowContent(); }});
    *ending = shell_.get();

    // Before any window: a Guard stored on is applied at once.
    service_->start();
    // After the stored Guard: a share already on when the program starts is seen as starting now.
    service_->attachShareDetector(shares);
    shareDetector_->start();
}

void VelmoraApp::launch(const QString& action) {
    shell_->launch();
    if (instance_)
        instance_->serve(
            {[this] { shell_->reopen(); }, [this](const QString& name) { return shell_->performAction(name); }});
    if (!action.isEmpty())
        shell_->performAction(action);
}

VelmoraApp::~VelmoraApp() {
    // The members go in reverse order of their building: the shell first, the one-instance claim
    // last, so no second instance starts while this one still tears down.
}
