/*
 * Adds the two skip flags to a window's _NET_WM_STATE and later takes back what it added, by
 * request for a managed window and by direct property write for an unmapped one. Both routes share
 * w.addedStates, which is mirrored on the window and decides what a release removes. The managed
 * pair leaves w.netStates alone, whereas the unmapped pair updates it at once.
 */
#include "x11/TaskBarFlags.h"

#include "x11/WindowManagerMessage.h"

QList<xcb_atom_t> TaskBarFlags::missing(const X11Window& w) const {
    const xcb_ewmh_connection_t* ewmh = conn_.ewmh();
    QList<xcb_atom_t> result;
    for (xcb_atom_t flag : {ewmh->_NET_WM_STATE_SKIP_TASKBAR, ewmh->_NET_WM_STATE_SKIP_PAGER})
        if (!w.netStates.contains(flag))
            result.append(flag);
    return result;
}

// What we are about to add, kept (and recorded on the window) so that only it goes back.
void TaskBarFlags::noteAdded(X11Window& w, const QList<xcb_atom_t>& flags) {
    // A flag asked for again is already in the list, so the property is rewritten only when the
    // list grows.
    bool recordChanged = false;
    for (xcb_atom_t flag : flags)
        if (!w.addedStates.contains(flag)) {
            w.addedStates.append(flag);
            recordChanged = true;
        }
    if (recordChanged)
        record(w);
}

void TaskBarFlags::record(X11Window& w) {
    xcb_change_property(conn_.raw(), XCB_PROP_MODE_REPLACE, w.id, conn_.addedState, XCB_ATOM_ATOM, 32,
                        uint32_t(w.addedStates.size()), w.addedStates.constData());
}

bool TaskBarFlags::holdOff(X11Window& w, bool earlierUnanswered, qint64 now) {
    const QList<xcb_atom_t> lacking = missing(w);
    if (lacking.isEmpty()) {
        // Both flags are there, so no request is awaited; the time is cleared even when
        // earlierUnanswered is true.
        w.statesAskedAt = -1;
        return false;
    }
    if (earlierUnanswered)
        return false;
    noteAdded(w, lacking);
    // If only SKIP_PAGER is lacking, it takes the first slot and the second is 0, which EWMH reads
    // as no second property.
    askWindowManager(conn_, w.id, conn_.ewmh()->_NET_WM_STATE,
                     {XCB_EWMH_WM_STATE_ADD, lacking.value(0), lacking.value(1, 0), 2});
    w.statesAskedAt = now;
    return true;
}

// Only what this program added: a flag the window set itself stays.
void TaskBarFlags::release(X11Window& w) {
    askWindowManager(conn_, w.id, conn_.ewmh()->_NET_WM_STATE,
                     {XCB_EWMH_WM_STATE_REMOVE, w.addedStates.value(0), w.addedStates.value(1, 0), 2});
    w.addedStates.clear();
    w.statesAskedAt = -1;
    xcb_delete_property(conn_.raw(), w.id, conn_.addedState);
}

// Appended, so that nothing the client wrote is lost to a reading of ours overtaken by its write.
void TaskBarFlags::holdOffUnmapped(X11Window& w) {
    const QList<xcb_atom_t> lacking = missing(w);
    if (lacking.isEmpty())
        return;
    noteAdded(w, lacking);
    w.netStateWriteSeq = xcb_change_property(conn_.raw(), XCB_PROP_MODE_APPEND, w.id, conn_.ewmh()->_NET_WM_STATE,
                                             XCB_ATOM_ATOM, 32, uint32_t(lacking.size()), lacking.constData())
                             .sequence;
    w.netStateWritePending = true;
    // Kept in step with the write, so a second call before the property is read back finds nothing
    // lacking and appends no duplicates.
    w.netStates += lacking;
}

void TaskBarFlags::releaseUnmapped(X11Window& w) {
    // With SKIP_TASKBAR and SKIP_PAGER in netStates but only SKIP_PAGER in addedStates,
    // SKIP_TASKBAR is written back.
    QList<xcb_atom_t> kept;
    for (xcb_atom_t flag : w.netStates)
        if (!w.addedStates.contains(flag))
            kept.append(flag);
    xcb_connection_t* c = conn_.raw();
    w.netStateWriteSeq = kept.isEmpty()
                             ? xcb_delete_property(c, w.id, conn_.ewmh()->_NET_WM_STATE).sequence
                             : xcb_change_property(c, XCB_PROP_MODE_REPLACE, w.id, conn_.ewmh()->_NET_WM_STATE,
                                                   XCB_ATOM_ATOM, 32, uint32_t(kept.size()), kept.constData())
                                   .sequence;
    w.netStateWritePending = true;
    w.netStates = kept;
    w.addedStates.clear();
    w.statesAskedAt = -1;
    xcb_delete_property(c, w.id, conn_.addedState);
}
