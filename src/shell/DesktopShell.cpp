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
      delegate_(deps_.store, deps_.service, windows_, deps_.platform, deps_.scheduler, deps_.launchedAsLoginItem) {
    terminate = [] { QCoreApplication::quit(); };
}

DesktopShell::~DesktopShell() { delete mainWindow_.data(); }

MainWindow* DesktopShell::mainWindow() const { return mainWindow_; }

void DesktopShell::launch() {
    delegate_.applicationDidFinishLaunching();
    deps_.platform.observeWindowWillClose([this](QWidget* window) { windowWillClose(window); });
    deps_.platform.observeSessionEnd([this](ShellPlatform::SessionEnd& session) { sessionEnding(session); });
    deps_.platform.observeProgramEnding([this] { quitting(); });

    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // Closing the last window is the delegate's decision, not Qt's.
        app->setQuitOnLastWindowClosed(false);
        connect(app, &QGuiApplication::lastWindowClosed, this, &DesktopShell::lastWindowClosed);
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                delegate_.applicationDidBecomeActive();
        });
    }

    // The tray and a second launch open the window through the manager, whether or not it
    // shows now.
    windows_.openWindowAction = [this](const QString& identifier) { openWindow(identifier); };
    if (presentsMainWindowAtLaunch(deps_.launchedAsLoginItem(), deps_.service.isGuardActive()))
        openWindow(WindowLifecycleManager::mainWindowIdentifier);
    if (!mainWindow_ && shouldNotifyKeptRunning(true, deps_.trayAvailable(), notifiedKeptRunning_)) {
        notifiedKeptRunning_ = true;
        deps_.notifier.notify(tr("Velmora is guarding in the background"),
                              tr("Open Velmora again from your applications to show its window."));
    }

    statusMenu_ = std::make_unique<VelmoraStatusMenu>(deps_.service, windows_, [this] { requestQuit(); });
    // The tray asks the desktop for its tray host (a bus call, a selection on the X server):
    // the window goes first.
    QTimer::singleShot(0, this, &DesktopShell::showTrayIcon);
}

void DesktopShell::openWindow(const QString& identifier) {
    if (identifier != WindowLifecycleManager::mainWindowIdentifier)
        return;
    if (!mainWindow_) {
        mainWindow_ = new MainWindow(deps_.makeContent());
        mainWindow_->onShowAbout = [] { showAboutPanel(); };
        mainWindow_->onQuit = [this] { requestQuit(); };
        // The shell makes the window, so it knows it at once: nothing has to find it later.
        windows_.mainWindow = mainWindow_.data();
    }
    if (mainWindow_->isMinimized())
        mainWindow_->showNormal();
    else
        mainWindow_->show();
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

void DesktopShell::sessionEnding(ShellPlatform::SessionEnd& session) {
    // A logout is one quit request: the delegate decides once. Its alert needs the session
    // manager's leave to show, and is only asked for when the logout is refused.
    if (quitting_)
        return;
    bool interacting = false;
    const auto reply = delegate_.applicationShouldTerminate([&session, &interacting] {
        interacting = session.allowsInteraction();
        return interacting;
    });
    if (interacting)
        session.release();
    if (reply != AppDelegate::TerminateReply::TerminateNow)
        session.cancel();
    // Allowed: the session manager ends the program later, which ends it without asking again.
}
