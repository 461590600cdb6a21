#pragma once

#include <QObject>
#include <functional>
#include <memory>

class QMenu;
class VelmoraService;
class WindowLifecycleManager;

// The tray's menu: the Guard's state, "Show Velmora", the Guard switch, "Quit Velmora".
// Rebuilt whenever the Guard changes, so its texts always match the state.
class VelmoraStatusMenu : public QObject {
    Q_OBJECT
public:
    // requestQuit: asks the program to quit, as every quit path does.
    VelmoraStatusMenu(VelmoraService& service, WindowLifecycleManager& windows, std::function<void()> requestQuit,
                      QObject* parent = nullptr);
    ~VelmoraStatusMenu() override;

    QMenu* menu() const { return menu_.get(); }

    // Item 3: on at once; off only through the main window's confirmation.
    void toggleGuard();

private:
    void rebuild();

    VelmoraService& service_;
    WindowLifecycleManager& windows_;
    std::function<void()> requestQuit_;
    std::unique_ptr<QMenu> menu_;
};
