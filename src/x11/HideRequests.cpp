#include "x11/HideRequests.h"

#include "x11/WindowManagerMessage.h"

#include <algorithm>
#include <xcb/xcb_icccm.h>

void HideRequests::askIconic(X11Window& w, qint64 now) {
    ++sent_;
    w.hideAskedSeq = askWindowManager(conn_, w.id, conn_.wmChangeState, {XCB_ICCCM_WM_STATE_ICONIC});
    w.hideAskedAt = now;
    w.unmappedSinceAsked = false;
}

void HideRequests::askShown(X11Window& w) {
    answered(w, false, 0);
    // Window managers that honour only one of the two ignore the other (a _NET_ACTIVE_WINDOW or
    // a map request would also give the window the focus).
    askWindowManager(conn_, w.id, conn_.wmChangeState, {XCB_ICCCM_WM_STATE_NORMAL});
    // Source 2: as a pager does, on the user's behalf.
    askWindowManager(conn_, w.id, conn_.ewmh()->_NET_WM_STATE,
                     {XCB_EWMH_WM_STATE_REMOVE, conn_.ewmh()->_NET_WM_STATE_HIDDEN, 0, 2});
}

bool HideRequests::unanswered(qint64 askedAt, qint64 now) const {
    return askedAt >= 0 && now - std::max(askedAt, windowManagerSeenAt_) < UnansweredMs;
}

void HideRequests::answered(X11Window& w, bool byWindowManager, qint64 now) {
    if (w.hideAskedAt < 0)
        return;
    w.hideAskedAt = -1;
    w.unmappedSinceAsked = false;
    if (byWindowManager)
        windowManagerSeenAt_ = now;
}
