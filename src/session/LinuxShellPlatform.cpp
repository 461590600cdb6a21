#include "session/LinuxShellPlatform.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QSessionManager>
#include <QWidget>
#include <QWindow>
#include <xcb/xcb.h>

namespace {

struct X11 {
    xcb_connection_t* conn = nullptr;
    xcb_window_t root = XCB_NONE;
};

X11 x11() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return {};
    auto* native = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!native || !native->connection())
        return {};
    xcb_connection_t* conn = native->connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(conn)).data;
    return {conn, screen ? xcb_window_t(screen->root) : xcb_window_t(XCB_NONE)};
}

xcb_atom_t atom(xcb_connection_t* conn, const char* name) {
    auto* reply = xcb_intern_atom_reply(conn, xcb_intern_atom(conn, 0, uint16_t(qstrlen(name)), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : XCB_NONE;
    free(reply);
    return a;
}

void sendRootMessage(const X11& x, xcb_window_t window, xcb_atom_t type, const std::array<uint32_t, 5>& data) {
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = window;
    ev.type = type;
    for (size_t i = 0; i < data.size(); ++i)
        ev.data.data32[i] = data[i];
    xcb_send_event(x.conn, 0, x.root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ev));
}

// Taskbar and pager presence of one window. A mapped window asks the window manager; an
// unmapped one carries the state in its property, which Qt keeps when it maps the window.
void setSkipTaskbar(QWidget* widget, bool skip) {
    const X11 x = x11();
    if (!x.conn || !widget->windowHandle())
        return;
    const auto window = xcb_window_t(widget->winId());
    const xcb_atom_t state = atom(x.conn, "_NET_WM_STATE");
    const xcb_atom_t taskbar = atom(x.conn, "_NET_WM_STATE_SKIP_TASKBAR");
    const xcb_atom_t pager = atom(x.conn, "_NET_WM_STATE_SKIP_PAGER");
    if (widget->isVisible() && widget->windowHandle()->isExposed()) {
        sendRootMessage(x, window, state, {skip ? 1u : 0u, taskbar, pager, 1u, 0u});
    } else {
        auto* reply =
            xcb_get_property_reply(x.conn, xcb_get_property(x.conn, 0, window, state, XCB_ATOM_ATOM, 0, 1024), nullptr);
        QList<xcb_atom_t> atoms;
        if (reply && reply->format == 32) {
            const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
            atoms = QList<xcb_atom_t>(data, data + xcb_get_property_value_length(reply) / 4);
        }
        free(reply);
        atoms.removeAll(taskbar);
        atoms.removeAll(pager);
        if (skip)
            atoms << taskbar << pager;
        xcb_change_property(x.conn, XCB_PROP_MODE_REPLACE, window, state, XCB_ATOM_ATOM, 32, uint32_t(atoms.size()),
                            atoms.constData());
    }
    xcb_flush(x.conn);
}

class QtSessionEnd final : public ShellPlatform::SessionEnd {
public:
    explicit QtSessionEnd(QSessionManager& manager) : manager_(manager) {}
    bool allowsInteraction() override { return manager_.allowsInteraction(); }
    void release() override { manager_.release(); }
    void cancel() override { manager_.cancel(); }

private:
    QSessionManager& manager_;
};

bool isOrdinaryWindow(const QWidget* w) {
    const Qt::WindowType type = w->windowType();
    return w->isWindow() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop;
}

}  // namespace

LinuxShellPlatform::LinuxShellPlatform() {
    qApp->installEventFilter(this);
    // Direct: the answer must be given before the signal returns to the session manager's code.
    connect(
        qApp, &QGuiApplication::commitDataRequest, this,
        [this](QSessionManager& manager) {
            QtSessionEnd session(manager);
            for (const auto& handler : std::as_const(sessionEnd_))
                handler(session);
        },
        Qt::DirectConnection);
}

LinuxShellPlatform::~LinuxShellPlatform() {
    if (qApp)
        qApp->removeEventFilter(this);
}

void LinuxShellPlatform::setTaskbarPresence(TaskbarPresence policy) {
    if (policy == policy_)
        return;
    policy_ = policy;
    const bool skip = policy == TaskbarPresence::TrayOnly;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (isOrdinaryWindow(w) && w->testAttribute(Qt::WA_WState_Created))
            setSkipTaskbar(w, skip);
}

void LinuxShellPlatform::bringToFront() {
    // The program has no presence apart from its windows: activating it brings its front window.
    for (QWidget* w : windows())
        if (w->isVisible() && !w->isMinimized()) {
            showInFront(w);
            return;
        }
}

QList<QWidget*> LinuxShellPlatform::windows() const {
    // Qt lists top-level windows in no particular order; the active one is the front one.
    QList<QWidget*> list;
    QWidget* active = QApplication::activeWindow();
    if (active && isOrdinaryWindow(active))
        list << active;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != active && isOrdinaryWindow(w))
            list << w;
    return list;
}

bool LinuxShellPlatform::isVisible(QWidget* window) const {
    return window && window->isVisible() && !window->isMinimized();
}

bool LinuxShellPlatform::canTakeFocus(QWidget* window) const {
    return window && isOrdinaryWindow(window) && window->isEnabled()
           && !window->testAttribute(Qt::WA_ShowWithoutActivating);
}

void LinuxShellPlatform::showInFront(QWidget* window) {
    if (!window)
        return;
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    window->activateWindow();
    // A request from another process (a second launch, the desktop's launcher) carries no user
    // time of ours; telling the window manager it comes from a pager is what makes it comply.
    const X11 x = x11();
    if (x.conn && window->windowHandle()) {
        sendRootMessage(x, xcb_window_t(window->winId()), atom(x.conn, "_NET_ACTIVE_WINDOW"),
                        {2u, XCB_CURRENT_TIME, 0u, 0u, 0u});
        xcb_flush(x.conn);
    }
}

void LinuxShellPlatform::showWarning(const QString& message, const QString& informativeText) {
    // A second request while the alert is up only brings it forward.
    if (alert_) {
        alert_->raise();
        alert_->activateWindow();
        return;
    }
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Velmora"), message, QMessageBox::Ok);
    box.setInformativeText(informativeText);
    box.setWindowModality(Qt::ApplicationModal);
    box.setAccessibleName(message);
    box.setAccessibleDescription(informativeText);
    alert_ = &box;
    box.exec();
}

void LinuxShellPlatform::observeWindowWillClose(std::function<void(QWidget*)> handler) {
    willClose_.append(std::move(handler));
}

void LinuxShellPlatform::observeSessionEnd(std::function<void(SessionEnd&)> handler) {
    sessionEnd_.append(std::move(handler));
}

void LinuxShellPlatform::observeProgramEnding(std::function<void()> handler) { ending_.append(std::move(handler)); }

bool LinuxShellPlatform::eventFilter(QObject* watched, QEvent* event) {
    // The application's quit event closes every window and ends the event loop: the session
    // manager sends it when the session ends, and the program's own quit does too.
    if (watched == qApp && event->type() == QEvent::Quit) {
        for (const auto& handler : std::as_const(ending_))
            handler();
        return false;
    }
    if (!watched->isWidgetType())
        return false;
    auto* w = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::Close && isOrdinaryWindow(w)) {
        for (const auto& handler : std::as_const(willClose_))
            handler(w);
    } else if (event->type() == QEvent::Show && policy_ == TaskbarPresence::TrayOnly && isOrdinaryWindow(w))
        setSkipTaskbar(w, true);
    return false;
}
