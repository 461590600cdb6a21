#include "x11/X11Connection.h"

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <xcb/res.h>

std::unique_ptr<X11Connection> X11Connection::open(const char* displayName) {
    int screenNumber = 0;
    xcb_connection_t* conn = xcb_connect(displayName, &screenNumber);
    if (xcb_connection_has_error(conn)) {
        xcb_disconnect(conn);
        return nullptr;
    }
    std::unique_ptr<X11Connection> c(new X11Connection);
    c->conn_ = conn;

    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(conn));
    for (int i = 0; it.rem && i < screenNumber; ++i)
        xcb_screen_next(&it);
    if (!it.rem)
        return nullptr;
    c->root_ = it.data->root;

    // One round trip for every atom and the extension query.
    xcb_intern_atom_cookie_t* ewmhCookies = xcb_ewmh_init_atoms(conn, &c->ewmh_);
    const char* names[] = {"WM_STATE",
                           "WM_CHANGE_STATE",
                           "_GTK_APPLICATION_ID",
                           "_KDE_NET_WM_DESKTOP_FILE",
                           "_NET_WM_WINDOW_OPACITY",
                           "_VELMORA_ADDED_STATE",
                           "_VELMORA_INITIAL_STATE"};
    xcb_atom_t* targets[] = {&c->wmState,       &c->wmChangeState, &c->gtkApplicationId, &c->kdeDesktopFile,
                             &c->windowOpacity, &c->addedState,    &c->ownInitialState};
    constexpr int count = int(std::size(names));
    xcb_intern_atom_cookie_t cookies[count];
    for (int i = 0; i < count; ++i)
        cookies[i] = xcb_intern_atom(conn, 0, uint16_t(std::strlen(names[i])), names[i]);
    xcb_prefetch_extension_data(conn, &xcb_res_id);
    c->countRoundTrip();

    c->ewmhReady_ = xcb_ewmh_init_atoms_replies(&c->ewmh_, ewmhCookies, nullptr) != 0;
    for (int i = 0; i < count; ++i) {
        auto reply = adoptReply(xcb_intern_atom_reply(conn, cookies[i], nullptr));
        if (reply)
            *targets[i] = reply->atom;
    }
    const xcb_query_extension_reply_t* res = xcb_get_extension_data(conn, &xcb_res_id);
    c->hasRes_ = res && res->present;
    if (!c->ewmhReady_ || c->hasError())
        return nullptr;
    return c;
}

X11Connection::~X11Connection() {
    if (ewmhReady_)
        xcb_ewmh_connection_wipe(&ewmh_);
    if (conn_)
        xcb_disconnect(conn_);
}
