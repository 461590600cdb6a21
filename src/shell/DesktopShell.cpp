#include "shell/DesktopShell.h"

#include "guard/VelmoraService.h"
#include "platform/DesktopNotifier.h"
#include "platform/ShellPlatform.h"
#include "shell/MainWindow.h"
#include "shell/VelmoraStatusMenu.h"
#include "state/AppGroupStore.h"
#include "theme/ViewfinderIcon.h"
#include "views/AboutPanel.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QSessionManager>
#include <QSystemTrayIcon>
#include <QTimer>

std::optional<ShellAction> shellActionNamed(const QString& name) {
    if (name == QLatin1String("prep"))
        return ShellAction::PrepForRecording;
    if (name == QLatin1String("guard-on"))
        return ShellAction::GuardOn;
    if (name == QLatin1String("guard-off"))
        return ShellAction::GuardOff;
    return std::nullopt;
}

bool shouldNotifyKeptRunning(bool storedGuardEnabled, bool trayAvailable, bool alreadyNotified) {
    return storedGuardEnabled && !trayAvailable && !alreadyNotified;
}

bool presentsMainWindowAtLaunch(bool launchedAsLoginItem, bool isGuardActive) {
    return !(launchedAsLoginItem && isGuardActive);
}

DesktopShell::DesktopShell(Dependencies deps, QObject* parent)
    : QObject(parent), deps_(std::move(deps)), windows_(deps_.platform),
      delegate_(deps_.store, deps_.service, windows_, deps_.platform, deps_.scheduler, deps_.launchedAsLoginItem),
      scene_(windows_, deps_.makeContent) {
    terminate = [] { QCoreApplication::quit(); };
    scene_.onShowAbout = [] { showAboutPanel(); };
    scene_.onQuit = [this] { requestQuit(); };
}

DesktopShell::~DesktopShell() = default;

void DesktopShell::launch() {
    delegate_.applicationDidFinishLaunching();
    deps_.platform.observeWindowWillClose([this](QWidget* window) { windowWillClose(window); });

    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // Closing the last window is the delegate's decision, not Qt's.
        app->setQuitOnLastWindowClosed(false);
        connect(app, &QGuiApplication::lastWindowClosed, this, &DesktopShell::lastWindowClosed);
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                delegate_.applicationDidBecomeActive();
        });
        connect(app, &QGuiApplication::commitDataRequest, this, &DesktopShell::commitData, Qt::DirectConnection);
    }

    if (presentsMainWindowAtLaunch(deps_.launchedAsLoginItem(), deps_.service.isGuardActive())) {
        scene_.open(MainWindowScene::identifier);
    } else {
        // The window never showed, so it could not hand over its open action: the tray and a
        // second launch still need a way to open it.
        windows_.openWindowAction = [this](const QString& identifier) { scene_.open(identifier); };
    }
    if (!scene_.window() && shouldNotifyKeptRunning(true, deps_.trayAvailable(), notifiedKeptRunning_)) {
        notifiedKeptRunning_ = true;
        deps_.notifier.notify(tr("Velmora is guarding in the background"),
                              tr("Open Velmora again from your applications to show its window."));
    }

    statusMenu_ = std::make_unique<VelmoraStatusMenu>(deps_.service, windows_, [this] { requestQuit(); });
    // The tray asks the desktop for its tray host (a bus call, a selection on the X server):
    // the window goes first.
    QTimer::singleShot(0, this, &DesktopShell::showTrayIcon);
}

void DesktopShell::showTrayIcon() {
    tray_ = std::make_unique<QSystemTrayIcon>(ViewfinderIcon::trayIcon());
    tray_->setToolTip(QStringLiteral("Velmora"));
    tray_->setContextMenu(statusMenu_->menu());
    // A click opens the same menu: the tray item is a pull-down menu, not a button.
    connect(tray_.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            statusMenu_->menu()->popup(QCursor::pos());
    });
    tray_->show();
}

void DesktopShell::requestQuit() {
    if (quitting_)
        return;
    if (delegate_.applicationShouldTerminate() != AppDelegate::TerminateReply::TerminateNow)
        return;
    quitting_ = true;
    terminate();
}

void DesktopShell::reopen() {
    deps_.platform.bringToFront();
    bool visible = false;
    for (QWidget* w : deps_.platform.windows())
        visible = visible || deps_.platform.isVisible(w);
    delegate_.applicationShouldHandleReopen(visible);
}

bool DesktopShell::performAction(const QString& name) {
    const std::optional<ShellAction> action = shellActionNamed(name);
    if (!action)
        return false;
    const int key = int(*action);
    if (actionsWaiting_.contains(key))
        return true;  // merged into the one that waits
    QElapsedTimer& ran = actionRan_[key];
    if (ran.isValid() && ran.elapsed() < actionBurstMs) {
        actionsWaiting_.insert(key);
        QTimer::singleShot(int(actionBurstMs - ran.elapsed()), this, [this, key] {
            actionsWaiting_.remove(key);
            actionRan_[key].start();
            runAction(ShellAction(key));
        });
        return true;
    }
    ran.start();
    runAction(*action);
    return true;
}

void DesktopShell::runAction(ShellAction action) {
    switch (action) {
    case ShellAction::PrepForRecording:
        deps_.service.prepForRecording();
        break;
    case ShellAction::GuardOn:
        deps_.service.setGuardEnabled(true);
        break;
    case ShellAction::GuardOff:
        // As the tray's switch: the window asks first; the Guard never goes off unasked.
        if (deps_.service.guardEnabled()) {
            deps_.service.setShowDisableConfirmation(true);
            windows_.showMainWindow();
        }
        break;
    }
}

void DesktopShell::lastWindowClosed() {
    if (delegate_.applicationShouldTerminateAfterLastWindowClosed())
        requestQuit();
}

void DesktopShell::windowWillClose(QWidget* window) {
    // Ending the event loop closes every window: that close keeps nothing running.
    if (quitting_)
        return;
    if (!delegate_rules::isMainWindow(window, windows_.mainWindow.data(), deps_.platform.isVisible(window)))
        return;
    if (!shouldNotifyKeptRunning(deps_.store.load().guardEnabled, deps_.trayAvailable(), notifiedKeptRunning_))
        return;
    notifiedKeptRunning_ = true;
    deps_.notifier.notify(tr("Velmora is still guarding"),
                          tr("Guard is on, so Velmora keeps running in the background. Open Velmora again "
                             "from your applications to show its window."));
}

void DesktopShell::commitData(QSessionManager& manager) {
    // The session is ending. Refusing cancels the logout where the session manager lets us;
    // the alert needs its permission to interact first.
    if (!delegate_rules::shouldRefuseQuit(deps_.store.load()))
        return;
    if (manager.allowsInteraction()) {
        delegate_.applicationShouldTerminate();
        manager.release();
    }
    manager.cancel();
}
