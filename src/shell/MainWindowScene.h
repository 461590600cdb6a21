#pragma once

#include <QPointer>
#include <QString>
#include <functional>

class MainWindow;
class QWidget;
class WindowLifecycleManager;

// The single-instance window "main": opening it makes the window once and afterwards shows the
// same one again.
class MainWindowScene {
public:
    static inline const QString identifier = QStringLiteral("main");
    using ContentFactory = std::function<QWidget*()>;

    MainWindowScene(WindowLifecycleManager& manager, ContentFactory makeContent);
    ~MainWindowScene();

    // Opens the window with that identifier, bringing the existing one back; other identifiers
    // name no window of this program and are ignored.
    void open(const QString& windowIdentifier);

    MainWindow* window() const;

    // Set on every window the scene makes.
    std::function<void()> onShowAbout;
    std::function<void()> onQuit;

private:
    WindowLifecycleManager& manager_;
    ContentFactory makeContent_;
    QPointer<MainWindow> window_;
};
