#pragma once

#include "platform/linux/X11Connection.h"

#include <QByteArray>
#include <QList>
#include <memory>
#include <optional>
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
    bool normal(xcb_window_t w) { return wmState(w) == 1u; }

    // Managed windows whose WM_CLASS class is cls.
    QList<xcb_window_t> windowsOfClass(const QByteArray& cls) {
        QList<xcb_window_t> result;
        xcb_ewmh_get_windows_reply_t list;
        if (!xcb_ewmh_get_client_list_reply(conn_->ewmh(), xcb_ewmh_get_client_list(conn_->ewmh(), 0), &list, nullptr))
            return result;
        for (uint32_t i = 0; i < list.windows_len; ++i) {
            auto reply = adoptReply(xcb_get_property_reply(
                conn_->raw(), xcb_get_property(conn_->raw(), 0, list.windows[i], XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256), nullptr));
            if (reply && QByteArray(static_cast<char*>(xcb_get_property_value(reply.get())),
                                    xcb_get_property_value_length(reply.get())).split('\0').value(1) == cls)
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

    // Every request sent so far has been carried out by the server.
    void sync() { free(xcb_get_input_focus_reply(conn_->raw(), xcb_get_input_focus(conn_->raw()), nullptr)); }

private:
    std::unique_ptr<X11Connection> conn_;
};
