#pragma once

#include "x11/X11Connection.h"

#include <QByteArray>
#include <QHash>
#include <QPair>
#include <QStringList>
#include <QList>
#include <memory>
#include <optional>
#include <QFile>
#include <QObject>
#include <QSet>
#include <QSocketNotifier>
#include <poll.h>
#include <signal.h>
#include <unistd.h>
#include <xcb/res.h>
#include <xcb/xcbext.h>
#include <xcb/xcb_ewmh.h>

// A second, independent look at the X server: the windows' real state, as the tests see it.
class Probe {
public:
    Probe() : conn_(X11Connection::open()) {}
    bool ok() const { return conn_ != nullptr; }

    std::optional<quint32> wmState(xcb_window_t w) {
        auto reply = adoptReply(xcb_get_property_reply(
            conn_->raw(), xcb_get_property(conn_->raw(), 0, w, conn_->wmState, conn_->wmState, 0, 2), nullptr));
        if (!reply || xcb_get_property_value_length(reply.get()) < 4)
            return std::nullopt;
        return *static_cast<quint32*>(xcb_get_property_value(reply.get()));
    }
    bool iconic(xcb_window_t w) { return wmState(w) == 3u; }

    xcb_atom_t atom(const QByteArray& name) {
        auto reply = adoptReply(xcb_intern_atom_reply(
            conn_->raw(), xcb_intern_atom(conn_->raw(), 0, uint16_t(name.size()), name.constData()), nullptr));
        return reply ? reply->atom : XCB_NONE;
    }
    QList<xcb_atom_t> atoms(xcb_window_t w, xcb_atom_t property) {
        auto reply = adoptReply(xcb_get_property_reply(
            conn_->raw(), xcb_get_property(conn_->raw(), 0, w, property, XCB_ATOM_ATOM, 0, 64), nullptr));
        QList<xcb_atom_t> result;
        if (reply && reply->format == 32)
            for (int i = 0; i < xcb_get_property_value_length(reply.get()) / 4; ++i)
                result.append(static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()))[i]);
        return result;
    }
    // Which of SKIP_TASKBAR and SKIP_PAGER the window's _NET_WM_STATE holds, e.g. {"SKIP_PAGER"}.
    QStringList skipFlags(xcb_window_t w) {
        const QList<xcb_atom_t> states = atoms(w, conn_->ewmh()->_NET_WM_STATE);
        QStringList result;
        if (states.contains(conn_->ewmh()->_NET_WM_STATE_SKIP_TASKBAR))
            result.append(QStringLiteral("SKIP_TASKBAR"));
        if (states.contains(conn_->ewmh()->_NET_WM_STATE_SKIP_PAGER))
            result.append(QStringLiteral("SKIP_PAGER"));
        return result;
    }
    bool hasAddedRecord(xcb_window_t w) { return !atoms(w, conn_->addedState).isEmpty(); }
    // A property's 32-bit words; nothing when it is absent.
    QList<quint32> words(xcb_window_t w, xcb_atom_t property) {
        auto reply = adoptReply(xcb_get_property_reply(
            conn_->raw(), xcb_get_property(conn_->raw(), 0, w, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 64), nullptr));
        QList<quint32> result;
        if (reply && reply->format == 32)
            for (int i = 0; i < xcb_get_property_value_length(reply.get()) / 4; ++i)
                result.append(static_cast<const quint32*>(xcb_get_property_value(reply.get()))[i]);
        return result;
    }
    QList<quint32> hints(xcb_window_t w) { return words(w, XCB_ATOM_WM_HINTS); }
    bool hasInitialStateRecord(xcb_window_t w) { return !words(w, conn_->ownInitialState).isEmpty(); }
    // Writes what a run of the program that then crashed would have left on an unmapped window:
    // the hints held at Iconic and the record of the client's own state.
    void leaveInitialState(xcb_window_t w, const QList<quint32>& hints, const QList<quint32>& record) {
        xcb_change_property(conn_->raw(), XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32,
                            uint32_t(hints.size()), hints.constData());
        xcb_change_property(conn_->raw(), XCB_PROP_MODE_REPLACE, w, conn_->ownInitialState, XCB_ATOM_CARDINAL, 32,
                            uint32_t(record.size()), record.constData());
        sync();
    }
    // Writes what a run of the program that then crashed would have left on the window.
    void leaveAddedRecord(xcb_window_t w, const QList<xcb_atom_t>& flags) {
        xcb_change_property(conn_->raw(), XCB_PROP_MODE_REPLACE, w, conn_->addedState, XCB_ATOM_ATOM, 32,
                            uint32_t(flags.size()), flags.constData());
        sync();
    }
    xcb_ewmh_connection_t* ewmh() { return conn_->ewmh(); }
    bool normal(xcb_window_t w) { return wmState(w) == 1u; }

    // Managed windows whose WM_CLASS class is cls.
    QList<xcb_window_t> windowsOfClass(const QByteArray& cls) {
        QList<xcb_window_t> result;
        xcb_ewmh_get_windows_reply_t list;
        if (!xcb_ewmh_get_client_list_reply(conn_->ewmh(), xcb_ewmh_get_client_list(conn_->ewmh(), 0), &list, nullptr))
            return result;
        for (uint32_t i = 0; i < list.windows_len; ++i) {
            auto reply = adoptReply(xcb_get_property_reply(
                conn_->raw(),
                xcb_get_property(conn_->raw(), 0, list.windows[i], XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256),
                nullptr));
            if (reply
                && QByteArray(static_cast<char*>(xcb_get_property_value(reply.get())),
                              xcb_get_property_value_length(reply.get()))
                           .split('\0')
                           .value(1)
                       == cls)
                result.append(list.windows[i]);
        }
        xcb_ewmh_get_windows_reply_wipe(&list);
        return result;
    }

    // A mapped top-level window of this process, with no identity of its own.
    xcb_window_t openWindow() {
        const xcb_window_t w = xcb_generate_id(conn_->raw());
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(conn_->raw())).data;
        xcb_create_window(conn_->raw(), XCB_COPY_FROM_PARENT, w, conn_->root(), 0, 0, 100, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        xcb_map_window(conn_->raw(), w);
        xcb_flush(conn_->raw());
        return w;
    }

    // Minimises the window as a taskbar does for the user (ICCCM WM_CHANGE_STATE).
    void iconify(xcb_window_t w) {
        xcb_client_message_event_t m{};
        m.response_type = XCB_CLIENT_MESSAGE;
        m.format = 32;
        m.window = w;
        m.type = conn_->wmChangeState;
        m.data.data32[0] = 3;  // IconicState
        xcb_send_event(conn_->raw(), 0, conn_->root(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&m));
        xcb_flush(conn_->raw());
    }

    void destroy(xcb_window_t w) { xcb_destroy_window(conn_->raw(), w); }
    void unmap(xcb_window_t w) { xcb_unmap_window(conn_->raw(), w); }

    // The frame the window manager put the window in (its parent), or none.
    xcb_window_t frameOf(xcb_window_t w) {
        auto reply = adoptReply(xcb_query_tree_reply(conn_->raw(), xcb_query_tree(conn_->raw(), w), nullptr));
        return reply && reply->parent != reply->root ? reply->parent : XCB_NONE;
    }

    // The window manager's process, as the X server knows the owner of its check window.
    qint64 windowManagerPid() {
        auto check = adoptReply(xcb_get_property_reply(
            conn_->raw(),
            xcb_get_property(conn_->raw(), 0, conn_->root(), ewmh()->_NET_SUPPORTING_WM_CHECK, XCB_ATOM_WINDOW, 0, 1),
            nullptr));
        if (!check || xcb_get_property_value_length(check.get()) < 4)
            return 0;
        xcb_res_client_id_spec_t spec{*static_cast<xcb_window_t*>(xcb_get_property_value(check.get())),
                                      XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
        auto ids = adoptReply(
            xcb_res_query_client_ids_reply(conn_->raw(), xcb_res_query_client_ids(conn_->raw(), 1, &spec), nullptr));
        if (!ids)
            return 0;
        for (auto it = xcb_res_query_client_ids_ids_iterator(ids.get()); it.rem; xcb_res_client_id_value_next(&it))
            if (xcb_res_client_id_value_value_length(it.data) >= 1)
                return *xcb_res_client_id_value_value(it.data);
        return 0;
    }

    // A list of windows on the root window, as the window manager keeps them
    // (_NET_CLIENT_LIST, _NET_CLIENT_LIST_STACKING, _NET_ACTIVE_WINDOW).
    QList<xcb_window_t> rootWindows(xcb_atom_t property) {
        auto reply = adoptReply(xcb_get_property_reply(
            conn_->raw(), xcb_get_property(conn_->raw(), 0, conn_->root(), property, XCB_ATOM_WINDOW, 0, 1 << 20),
            nullptr));
        QList<xcb_window_t> result;
        if (reply && reply->format == 32)
            for (int i = 0; i < xcb_get_property_value_length(reply.get()) / 4; ++i)
                result.append(static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()))[i]);
        return result;
    }
    void setRootWindows(xcb_atom_t property, const QList<xcb_window_t>& windows) {
        xcb_change_property(conn_->raw(), XCB_PROP_MODE_REPLACE, conn_->root(), property, XCB_ATOM_WINDOW, 32,
                            uint32_t(windows.size()), windows.constData());
        sync();
    }
    // Writes a window manager's property of the window as the window manager would.
    void setWmState(xcb_window_t w, quint32 state) {
        const quint32 value[] = {state, XCB_NONE};
        xcb_change_property(conn_->raw(), XCB_PROP_MODE_REPLACE, w, conn_->wmState, conn_->wmState, 32, 2, value);
        sync();
    }
    void setAtoms(xcb_window_t w, xcb_atom_t property, const QList<xcb_atom_t>& atoms) {
        xcb_change_property(conn_->raw(), XCB_PROP_MODE_REPLACE, w, property, XCB_ATOM_ATOM, 32, uint32_t(atoms.size()),
                            atoms.constData());
        sync();
    }

    // Every request sent so far has been carried out by the server.
    void sync() { free(xcb_get_input_focus_reply(conn_->raw(), xcb_get_input_focus(conn_->raw()), nullptr)); }

private:
    std::unique_ptr<X11Connection> conn_;
};

// Everything the screen shows of new top-level windows, watched from the moment this is made
// and taken in by the event loop: which windows (frames among them) were ever mapped on the
// root, and each WM_STATE a window manager wrote on a new window, read as each write is told.
class ShownWatch : public QObject {
public:
    ShownWatch() : conn_(X11Connection::open()) {
        if (!conn_)
            return;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(conn_->raw(), conn_->root(), XCB_CW_EVENT_MASK, &mask);
        free(xcb_get_input_focus_reply(conn_->raw(), xcb_get_input_focus(conn_->raw()), nullptr));
        notifier_ = new QSocketNotifier(xcb_get_file_descriptor(conn_->raw()), QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, [this] { take(); });
    }
    bool ok() const { return conn_ != nullptr; }

    // Shown at any moment: mapped in its frame, or in the Normal state.
    bool everShown(xcb_window_t w) {
        take();
        if (states_.value(w).contains(1u) || mapped_.contains(w))
            return true;
        auto tree = adoptReply(xcb_query_tree_reply(conn_->raw(), xcb_query_tree(conn_->raw(), w), nullptr));
        return tree && mapped_.contains(tree->parent);
    }
    QString why(xcb_window_t w) {
        take();
        auto tree = adoptReply(xcb_query_tree_reply(conn_->raw(), xcb_query_tree(conn_->raw(), w), nullptr));
        return QStringLiteral("states %1, itself mapped %2, frame %3 mapped %4")
            .arg(states_.value(w).size())
            .arg(mapped_.contains(w))
            .arg(tree ? tree->parent : 0)
            .arg(tree && mapped_.contains(tree->parent));
    }
    QList<quint32> states(xcb_window_t w) {
        take();
        return states_.value(w);
    }

private:
    void take() {
        xcb_connection_t* c = conn_->raw();
        while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
            switch (e->response_type & ~0x80) {
            case XCB_CREATE_NOTIFY: {
                const auto* n = reinterpret_cast<const xcb_create_notify_event_t*>(e);
                const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
                if (n->parent == conn_->root())
                    xcb_change_window_attributes(c, n->window, XCB_CW_EVENT_MASK, &mask);
                xcb_flush(c);
                break;
            }
            case XCB_MAP_NOTIFY: {
                const auto* n = reinterpret_cast<const xcb_map_notify_event_t*>(e);
                if (n->event == conn_->root())
                    mapped_.insert(n->window);
                break;
            }
            case XCB_PROPERTY_NOTIFY: {
                const auto* n = reinterpret_cast<const xcb_property_notify_event_t*>(e);
                if (n->atom == conn_->wmState && n->state == XCB_PROPERTY_NEW_VALUE) {
                    auto r = adoptReply(xcb_get_property_reply(
                        c, xcb_get_property(c, 0, n->window, conn_->wmState, conn_->wmState, 0, 2), nullptr));
                    if (r && xcb_get_property_value_length(r.get()) >= 4)
                        states_[n->window].append(*static_cast<quint32*>(xcb_get_property_value(r.get())));
                }
                break;
            }
            default:
                break;
            }
            free(e);
        }
    }

    std::unique_ptr<X11Connection> conn_;
    QSocketNotifier* notifier_ = nullptr;
    QSet<xcb_window_t> mapped_;
    QHash<xcb_window_t, QList<quint32>> states_;
};

// The window manager stopped (SIGSTOP) for as long as this lives: what is asked of it waits
// unanswered in its queue, as with a window manager busy with a long backlog.
// A window manager stopped while it holds a server grab (openbox grabs while it takes on a window)
// would stop every other client with it, the test included; such a stop is undone and tried again.
class PausedWindowManager {
public:
    explicit PausedWindowManager(qint64 pid) {
        const std::unique_ptr<X11Connection> conn = X11Connection::open();
        if (pid <= 0 || !conn)
            return;
        for (int attempt = 0; attempt < 50; ++attempt) {
            if (::kill(pid_t(pid), SIGSTOP) != 0 || !stopped(pid))
                break;
            const xcb_get_input_focus_cookie_t cookie = xcb_get_input_focus(conn->raw());
            if (answers(conn->raw(), cookie.sequence)) {
                pid_ = pid;
                return;
            }
            ::kill(pid_t(pid), SIGCONT);
            free(xcb_get_input_focus_reply(conn->raw(), cookie, nullptr));
            ::usleep(20'000);
        }
        ::kill(pid_t(pid), SIGCONT);
    }
    ~PausedWindowManager() {
        if (pid_)
            ::kill(pid_t(pid_), SIGCONT);
    }
    PausedWindowManager(const PausedWindowManager&) = delete;
    PausedWindowManager& operator=(const PausedWindowManager&) = delete;
    bool ok() const { return pid_ != 0; }

private:
    // SIGSTOP takes effect some time after kill() returns.
    static bool stopped(qint64 pid) {
        for (int i = 0; i < 200; ++i) {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
            if (!stat.open(QIODevice::ReadOnly))
                return false;
            const QByteArray line = stat.readAll();
            const qsizetype end = line.lastIndexOf(')');
            if (end >= 0 && end + 2 < line.size() && (line[end + 2] == 'T' || line[end + 2] == 't'))
                return true;
            ::usleep(5'000);
        }
        return false;
    }
    // The server answers within half a second: nobody holds it grabbed.
    static bool answers(xcb_connection_t* c, unsigned sequence) {
        xcb_flush(c);
        pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
        for (int waited = 0; waited < 500; waited += 10) {
            void* reply = nullptr;
            xcb_generic_error_t* error = nullptr;
            if (xcb_poll_for_reply(c, sequence, &reply, &error)) {
                free(reply);
                free(error);
                return true;
            }
            ::poll(&fd, 1, 10);
        }
        return false;
    }

    qint64 pid_ = 0;
};

// Every request sent to the window manager as a client message to the root window, as the
// window manager itself receives them, counted per window and message type.
class RootRequests {
public:
    RootRequests() : conn_(X11Connection::open()) {
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        if (conn_) {
            xcb_change_window_attributes(conn_->raw(), conn_->root(), XCB_CW_EVENT_MASK, &mask);
            free(xcb_get_input_focus_reply(conn_->raw(), xcb_get_input_focus(conn_->raw()), nullptr));
        }
    }
    bool ok() const { return conn_ != nullptr; }
    xcb_atom_t wmChangeState() const { return conn_->wmChangeState; }

    // The messages of this type about w received so far.
    int count(xcb_window_t w, xcb_atom_t type) {
        take();
        return counts_.value(qMakePair(w, type));
    }
    int total(xcb_atom_t type) {
        take();
        int n = 0;
        for (auto it = counts_.cbegin(); it != counts_.cend(); ++it)
            if (it.key().second == type)
                n += it.value();
        return n;
    }

private:
    void take() {
        // A round trip: every message the server had sent before it is read by the time the
        // reply is (the socket alone may still hold back part of a long backlog).
        free(xcb_get_input_focus_reply(conn_->raw(), xcb_get_input_focus(conn_->raw()), nullptr));
        while (xcb_generic_event_t* e = xcb_poll_for_event(conn_->raw())) {
            if ((e->response_type & ~0x80) == XCB_CLIENT_MESSAGE) {
                const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(e);
                ++counts_[qMakePair(m->window, m->type)];
            }
            free(e);
        }
    }

    std::unique_ptr<X11Connection> conn_;
    QHash<QPair<xcb_window_t, xcb_atom_t>, int> counts_;
};
