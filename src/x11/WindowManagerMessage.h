#pragma once

#include "x11/X11Connection.h"

#include <initializer_list>

// A client message to the root window, where the window manager takes requests about a window
// (ICCCM 4.1.4, EWMH); answers the request's sequence number.
quint32 askWindowManager(X11Connection& conn, xcb_window_t window, xcb_atom_t type,
                         std::initializer_list<quint32> data);
