#pragma once

#include "x11/X11Connection.h"
#include "x11/X11Window.h"

// A hidden guarded window leaves the task bar and the pager (EWMH _NET_WM_STATE_SKIP_TASKBAR,
// _SKIP_PAGER) while its application is guarded. Only the flags the window lacks are added,
// each recorded on the window before it is asked for, so that a crash in between leaves nothing
// the next start cannot undo; only what was added is taken back.
class TaskBarFlags {
public:
    explicit TaskBarFlags(X11Connection& conn) : conn_(conn) {}

    // A managed window: asked of the window manager, as a pager asks on the user's behalf,
    // unless an earlier request is still unanswered. Answers whether anything was sent.
    bool holdOff(X11Window& w, bool earlierUnanswered, qint64 now);
    void release(X11Window& w);
    // A window not yet mapped: its _NET_WM_STATE is written directly.
    void holdOffUnmapped(X11Window& w);
    void releaseUnmapped(X11Window& w);

private:
    QList<xcb_atom_t> missing(const X11Window& w) const;
    void record(X11Window& w);
    void noteAdded(X11Window& w, const QList<xcb_atom_t>& flags);

    X11Connection& conn_;
};
