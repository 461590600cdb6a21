#include "x11/WindowManagerMessage.h"

#include <algorithm>

quint32 askWindowManager(X11Connection& conn, xcb_window_t window, xcb_atom_t type,
                         std::initializer_list<quint32> data) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    std::copy_n(data.begin(), std::min<size_t>(data.size(), 5), message.data.data32);
    return xcb_send_event(conn.raw(), 0, conn.root(),
                          XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                          reinterpret_cast<const char*>(&message))
        .sequence;
}
