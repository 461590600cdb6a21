#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <memory>
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

// One connection to an X server with the EWMH atoms and the few others the window guard reads.
// Counts round trips: each phase that sends a batch of requests and then waits for their replies
// counts one, however many requests the batch holds.
class X11Connection {
public:
    // Nothing when no X server answers (no DISPLAY, refused, wrong display).
    static std::unique_ptr<X11Connection> open(const char* displayName = nullptr);
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    xcb_connection_t* raw() const { return conn_; }
    xcb_ewmh_connection_t* ewmh() { return &ewmh_; }
    xcb_window_t root() const { return root_; }
    bool hasError() const { return xcb_connection_has_error(conn_) != 0; }
    bool hasResExtension() const { return hasRes_; }

    quint64 roundTrips() const { return roundTrips_; }
    void countRoundTrip() { ++roundTrips_; }

    // Atoms that xcb-ewmh does not intern.
    xcb_atom_t wmState = XCB_NONE;
    xcb_atom_t wmChangeState = XCB_NONE;
    xcb_atom_t gtkApplicationId = XCB_NONE;
    xcb_atom_t kdeDesktopFile = XCB_NONE;
    xcb_atom_t windowOpacity = XCB_NONE;
    // On a window: the _NET_WM_STATE flags this program asked for, to be taken back.
    xcb_atom_t addedState = XCB_NONE;
    // On a window: the client's own initial state, while this program holds it at Iconic.
    xcb_atom_t ownInitialState = XCB_NONE;

private:
    X11Connection() = default;

    xcb_connection_t* conn_ = nullptr;
    xcb_ewmh_connection_t ewmh_{};
    bool ewmhReady_ = false;
    xcb_window_t root_ = XCB_NONE;
    bool hasRes_ = false;
    quint64 roundTrips_ = 0;
};

// A reply xcb allocated, freed with free().
template <typename T>
using XcbReply = std::unique_ptr<T, decltype(&::free)>;

template <typename T>
XcbReply<T> adoptReply(T* reply) {
    return XcbReply<T>(reply, &::free);
}
