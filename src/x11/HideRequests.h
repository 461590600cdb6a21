#pragma once

#include "x11/X11Connection.h"
#include "x11/X11Window.h"

// The window manager is asked to iconify a window (ICCCM 4.1.4, WM_CHANGE_STATE) and to show it
// again; a request counts as answered once the window is read as Iconic or Withdrawn, or is
// unmapped and mapped again, not on any WM_STATE write.
class HideRequests {
public:
    // How long a request the window manager neither answered nor made moot by a change of the
    // window holds back the next one: a last resort for a request it dropped. Counted from the
    // request, or from when the window manager was last seen at work if that came later: one
    // taking on hundreds of windows at once answers nothing for minutes, then everything in
    // the order asked, and asking it again would only make its backlog longer.
    static constexpr int UnansweredMs = 60000;

    explicit HideRequests(X11Connection& conn) : conn_(conn) {}

    void askIconic(X11Window& w, qint64 now);
    // The way back from our own request, without activating the window.
    void askShown(X11Window& w);
    // Asked already, and neither answered nor overtaken by a change of the window: asking again
    // would only queue up more work for a window manager that has not got to the first request.
    bool outstanding(const X11Window& w, qint64 now) const { return unanswered(w.hideAskedAt, now); }
    // A request of ours sent at askedAt, neither answered nor yet given up on.
    bool unanswered(qint64 askedAt, qint64 now) const;
    // The window's iconify request is answered by the window manager, or made moot: the next
    // hide asks again.
    void answered(X11Window& w, bool byWindowManager, qint64 now);
    // Seen at work: answering a request of ours, or changing its lists of windows.
    void windowManagerSeen(qint64 now) { windowManagerSeenAt_ = now; }
    quint64 sent() const { return sent_; }

private:
    X11Connection& conn_;
    quint64 sent_ = 0;
    qint64 windowManagerSeenAt_ = -1;
};
