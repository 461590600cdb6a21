#include "shell/MainWindowScene.h"

#include "shell/MainWindow.h"

MainWindowScene::MainWindowScene(WindowLifecycleManager& manager, ContentFactory makeContent)
    : manager_(manager), makeContent_(std::move(makeContent)) {}

// The QPointer is null if the window is already gone, which makes this delete harmless.
MainWindowScene::~MainWindowScene() { delete window_.data(); }

MainWindow* MainWindowScene::window() const { return window_; }

void MainWindowScene::open(const QString& windowIdentifier) {
    if (windowIdentifier != identifier)
        return;
    // True on the first open and again if the window was destroyed since.
    if (!window_) {
        window_ = new MainWindow(makeContent_(), manager_, [this](const QString& id) { open(id); });
        window_->onShowAbout = [this] {
            if (onShowAbout)
                onShowAbout();
        };
        window_->onQuit = [this] {
            if (onQuit)
                onQuit();
        };
    }
    // A plain show() would leave a minimized window minimized.
    if (window_->isMinimized())
        window_->showNormal();
    else
        window_->show();
}
