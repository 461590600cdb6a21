#pragma once

#include <QtGlobal>
#include <xcb/res.h>
#include <xcb/xcb.h>
#include <optional>
#include <vector>

// The requests of one reading of the X server, sent together and answered together: the window
// manager's lists when they changed, and every window marked stale.
struct WindowRequests {
    xcb_get_window_attributes_cookie_t attributes;
    xcb_get_property_cookie_t wmState, netState, desktop, opacity, hints;
    // identity: only for windows whose identity is stale
    xcb_get_property_cookie_t type, pid, wmClass, gtkId, kdeFile, transient, addedState, ownInitialState;
    xcb_res_query_client_ids_cookie_t res;
    xcb_query_tree_cookie_t tree;
};

struct ListRequests {
    xcb_get_property_cookie_t stacking, list, active, desktop;
    bool activeChanged = false;  // _NET_ACTIVE_WINDOW had changed when this was asked
};

struct WindowRead {
    xcb_window_t id = XCB_NONE;
    quint64 serial = 0;  // the window asked about, should its id be reused before the answer
    bool identity = false;
    WindowRequests requests{};
};

struct ReadBatch {
    std::optional<ListRequests> list;
    std::vector<WindowRead> windows;
    // A request sent last: once its reply is in, every reply of the batch is.
    unsigned int last = 0;
};
