#pragma once

#include "desktopfile/DesktopAppInfo.h"

#include <QList>
#include <QObject>
#include <functional>
#include <memory>

class AppGroupStore;
class BannerHold;
class AppIconLoader;
class ApplicationCatalog;
class ApplicationFolders;
class DesktopNotifier;
class DesktopShell;
class ShellPlatform;
class ApplicationFoldersWatcher;
class BackgroundApplicationScan;
class AutostartEntry;
class MainThreadScheduler;
class PipeWireShareDetector;
class ShareDetector;
class SingleInstance;
class TerminationSignals;
class VelmoraService;
class WindowGuardService;
class Workspace;
class QWidget;

// The program's composition root: builds every real part on this desktop in the order its members
// are declared (each needs only those before it), starts the service once, and tears everything
// down in reverse order, so destructors and the workspace's last flush run. Nothing else builds a
// real platform object; tests build the same parts on fakes through their constructors.
class VelmoraApp final : public QObject {
    Q_OBJECT
public:
    // Needs the QApplication to exist. One at a time.
    explicit VelmoraApp(QObject* parent = nullptr);
    // instance: this session's one-instance claim, made before any part (it decides whether the
    // program runs at all); served once launched, released last. firstScan: hands over the first
    // read of the application folders (started earlier).
    VelmoraApp(std::unique_ptr<SingleInstance> instance, std::function<QList<DesktopAppInfo>()> firstScan,
               QObject* parent = nullptr);
    ~VelmoraApp() override;
    VelmoraApp(const VelmoraApp&) = delete;
    VelmoraApp& operator=(const VelmoraApp&) = delete;

    // What the windows need: the service's properties and actions, the store for decisions
    // made on the stored record, and the folders the catalog scans.
    VelmoraService& service() const { return *service_; }
    AppGroupStore& store() const { return *store_; }
    const ApplicationFolders& applicationFolders() const { return *folders_; }
    WindowGuardService& windowGuard() const { return *windowGuard_; }
    // The installed applications as the windows list them, from the latest background scan
    // (reads nothing).
    ApplicationCatalog applicationCatalog() const;
    // The delegate, the main window, the tray, the quit policy.
    DesktopShell& shell() const { return *shell_; }

    // Finishes launching, once: the shell's launch (the window, then the tray); from then on later
    // launches and the desktop reach the shell; then the action asked for on the command line.
    void launch(const QString& action = {});

signals:
    // The installed applications changed (a burst of changes in the application folders has
    // settled) and the background scan has read them: the window's lists follow. The window
    // guard already re-matches.
    void installedApplicationsChanged();

private:
    // The main window's content, showing the background scan's applications.
    QWidget* makeMainWindowContent();

    // Declared in build order; members are destroyed in reverse.
    std::unique_ptr<SingleInstance> instance_;
    std::unique_ptr<TerminationSignals> terminationSignals_;
    std::unique_ptr<ApplicationFolders> folders_;
    std::unique_ptr<AppGroupStore> store_;  // owns the suite and the notifier
    std::unique_ptr<BackgroundApplicationScan> applicationScan_;
    std::unique_ptr<AppIconLoader> appIcons_;  // reads icons for the windows, off the main thread
    std::unique_ptr<Workspace> workspace_;
    std::unique_ptr<WindowGuardService> windowGuard_;
    std::unique_ptr<AutostartEntry> loginItem_;
    std::unique_ptr<MainThreadScheduler> scheduler_;
    std::unique_ptr<ApplicationFoldersWatcher> foldersWatcher_;
    std::unique_ptr<PipeWireShareDetector> shareDetector_;  // outlives the service that listens
    std::unique_ptr<BannerHold> bannerHold_;                // outlives the service that drives it
    std::unique_ptr<ShareDetector> combinedShares_;         // on GNOME Shell: its and the graph's
    std::unique_ptr<VelmoraService> service_;
    std::unique_ptr<ShellPlatform> shellPlatform_;
    std::unique_ptr<DesktopNotifier> desktopNotifier_;
    std::unique_ptr<DesktopShell> shell_;
};
