// How the X11 workspace follows the X server: events mark cached state stale, and launches and
// activations are reported to observers from the Qt event loop.
#include "x11/X11Workspace.h"

#include "platform/LogCategories.h"

#include <QDeadlineTimer>
#include <QSocketNotifier>
#include <algorithm>

void X11Workspace::onReadable() {
    if (lost_)
        return;
    turn();
}

bool X11Workspace::drainEvents(bool readSocket) {
    xcb_connection_t* c = conn_->raw();
    bool any = false;
    while (xcb_generic_event_t* event = readSocket ? xcb_poll_for_event(c) : xcb_poll_for_queued_event(c)) {
        handle(event);
        free(event);
        any = true;
    }
    return any;
}

void X11Workspace::handle(const xcb_generic_event_t* event) {
    eventSequence_ = event->full_sequence;
    switch (event->response_type & ~0x80) {
    case XCB_PROPERTY_NOTIFY:
        onPropertyNotify(*reinterpret_cast<const xcb_property_notify_event_t*>(event));
        return;
    case XCB_CREATE_NOTIFY:
        onCreateNotify(*reinterpret_cast<const xcb_create_notify_event_t*>(event));
        return;
    case XCB_MAP_NOTIFY:
        // Both come as (event, window) pairs with the same layout up to the window field.
        onMapChange(*reinterpret_cast<const xcb_map_notify_event_t*>(event), true);
        return;
    case XCB_UNMAP_NOTIFY:
        onMapChange(*reinterpret_cast<const xcb_map_notify_event_t*>(event), false);
        return;
    case XCB_REPARENT_NOTIFY:
        onReparentNotify(*reinterpret_cast<const xcb_reparent_notify_event_t*>(event));
        return;
    case XCB_DESTROY_NOTIFY:
        onDestroyNotify(*reinterpret_cast<const xcb_destroy_notify_event_t*>(event));
        return;
    case 0: {
        // An error of a request without reply. A vanished window is expected: windows go at any
        // moment, between our reading them and our asking about them.
        const auto* error = reinterpret_cast<const xcb_generic_error_t*>(event);
        if (error->error_code != XCB_WINDOW)
            qCWarning(lcX11()) << "X request failed: error" << error->error_code << "of request" << error->major_code
                               << error->minor_code << "on resource" << error->resource_id;
        return;
    }
    default:
        return;
    }
}

void X11Workspace::onPropertyNotify(const xcb_property_notify_event_t& e) {
    const xcb_ewmh_connection_t* ewmh = conn_->ewmh();
    if (e.window == conn_->root()) {
        onRootPropertyNotify(e.atom);
        return;
    }
    Window* w = find(e.window);
    if (!w)
        return;
    // A WM_STATE write is not yet the answer to a hide: a window manager working through a
    // backlog writes it for other reasons first (taking the window on, a change of desktop).
    // What it wrote is read with the rest of the state.
    if (e.atom == conn_->wmState || e.atom == ewmh->_NET_WM_STATE || e.atom == ewmh->_NET_WM_DESKTOP
        || e.atom == conn_->windowOpacity || e.atom == XCB_ATOM_WM_HINTS) {
        markStale(*w, false);
    } else if (e.atom == XCB_ATOM_WM_CLASS || e.atom == conn_->gtkApplicationId || e.atom == conn_->kdeDesktopFile
               || e.atom == ewmh->_NET_WM_PID || e.atom == XCB_ATOM_WM_TRANSIENT_FOR
               || e.atom == ewmh->_NET_WM_WINDOW_TYPE) {
        markStale(*w, true);
    }
}

void X11Workspace::onRootPropertyNotify(xcb_atom_t atom) {
    const xcb_ewmh_connection_t* ewmh = conn_->ewmh();
    if (atom == ewmh->_NET_CLIENT_LIST || atom == ewmh->_NET_CLIENT_LIST_STACKING) {
        listStale_ = needsRefresh_ = true;
    } else if (atom == ewmh->_NET_ACTIVE_WINDOW) {
        listStale_ = needsRefresh_ = activeChanged_ = true;
    } else if (atom == ewmh->_NET_CURRENT_DESKTOP) {
        listStale_ = needsRefresh_ = true;
        for (auto& [id, w] : cache_.all())
            markStale(*w, false);
    }
}

void X11Workspace::onCreateNotify(const xcb_create_notify_event_t& e) {
    // Watched from its creation, so its identity is known by the time the window manager takes
    // it on, and the earliest sign of that (reparenting, WM_STATE) can be acted on.
    if (e.parent != conn_->root() || e.override_redirect || cache_.contains(e.window))
        return;
    xcb_change_window_attributes(conn_->raw(), e.window, XCB_CW_EVENT_MASK, &ClientEvents);
    cache_.add(e.window);
    needsRefresh_ = true;
}

void X11Workspace::onMapChange(const xcb_map_notify_event_t& e, bool mapped) {
    // A frame first: frames are top-level windows we watch too, but their map state is what
    // shows or hides the window inside (other desktops, showing the desktop).
    if (const std::optional<xcb_window_t> frame = cache_.clientOfFrame(e.window)) {
        if (Window* client = find(*frame)) {
            markStale(*client, false);
            if (mapped && e.event == conn_->root())
                hideShownAgain(*client);
        }
    } else if (Window* w = find(e.window)) {
        markStale(*w, false);
        // The window itself, unmapped after our request: iconified, or withdrawn by its client.
        // Mapped again before its WM_STATE was read as Iconic, it was shown again: the request
        // is answered, and the guard hears of it as of any window shown again.
        if (e.window == e.event && w->hideAskedAt >= 0) {
            if (!mapped && qint32(eventSequence_ - w->hideAskedSeq) >= 0) {
                w->unmappedSinceAsked = true;
            } else if (mapped && w->unmappedSinceAsked) {
                requests_.answered(*w, true, QDeadlineTimer::current().deadline());
                reactivated_.append(w->id);
            }
        }
        if (mapped && e.window == e.event)
            hideShownAgain(*w);
    } else if (mapped && e.event == conn_->root()) {
        // A new top-level window may be mapped before the window manager lists it.
        listStale_ = needsRefresh_ = true;
    }
}

void X11Workspace::onReparentNotify(const xcb_reparent_notify_event_t& e) {
    Window* w = find(e.window);
    if (!w)
        return;
    if (e.parent == conn_->root()) {
        markStale(*w, false);
        return;
    }
    // Reparented into a frame: the window manager is taking it on and reads our requests only
    // once it has finished, so hiding may start now. Nothing of the window's own state changed,
    // so acting needs no further round trip.
    cache_.noteFrame(e.parent, w->id);
    becomeManaged(*w);
    needsRefresh_ = true;
    if (w->withdrawn || w->iconic)  // what we knew is from before it was withdrawn
        markStale(*w, false);
}

void X11Workspace::onDestroyNotify(const xcb_destroy_notify_event_t& e) {
    // Window ids are reused: nothing of a destroyed window may survive.
    cache_.forgetFrame(e.window);
    if (Window* w = find(e.window)) {
        if (w->listed)
            listStale_ = needsRefresh_ = true;
        forget(e.window);
    }
}

void X11Workspace::scheduleDispatch() {
    if (dispatchScheduled_ || lost_)
        return;
    dispatchScheduled_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            dispatchScheduled_ = false;
            turn();
        },
        Qt::QueuedConnection);
}

void X11Workspace::scheduleFlush() {
    if (flushScheduled_ || lost_)
        return;
    flushScheduled_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            flushScheduled_ = false;
            if (!lost_)
                xcb_flush(conn_->raw());
        },
        Qt::QueuedConnection);
}

void X11Workspace::dispatchPending() {
    // Receivers call back into this workspace, which may find more to report: take the lists first.
    const QList<xcb_window_t> launched = std::exchange(launched_, {});
    const QList<xcb_window_t> reactivated = std::exchange(reactivated_, {});
    const bool activated = std::exchange(activated_, false);
    const QList<xcb_window_t> reassignedWindows = std::exchange(reassignedWindows_, {});
    const QList<xcb_window_t> shownChanged = std::exchange(shownChanged_, {});

    // The policy first, one decision per window, where the events are: the reports that follow
    // tell of windows already asked to go.
    const qint64 now = QDeadlineTimer::current().deadline();
    QList<xcb_window_t> fronted = reactivated;
    if (activated && active_ != XCB_NONE)
        fronted.prepend(active_);
    for (xcb_window_t id : launched + fronted)
        if (Window* w = find(id); w && w->match)
            enforce(*w, now);
    QList<xcb_window_t> settled;
    for (xcb_window_t id : reassignedWindows)
        if (Window* w = find(id); w && w->reassigned && w->match) {
            settleReassigned(*w);
            settled.append(id);
        }
    settleStates();

    QList<RunningApplication> launches;
    for (xcb_window_t id : launched)
        if (Window* w = find(id); w && w->match)
            for (const RunningApplication& app : matching_.instancesOf(*w))
                if (!launches.contains(app))
                    launches.append(app);

    QList<RunningApplication> reassigned;
    for (xcb_window_t id : settled)
        if (Window* w = find(id))
            if (RunningApplication app = matching_.instanceOf(*w); !reassigned.contains(app))
                reassigned.append(app);

    QList<RunningApplication> activations;
    for (xcb_window_t id : fronted)
        if (Window* w = find(id))
            for (const RunningApplication& app : matching_.instancesOf(*w))
                if (!activations.contains(app))
                    activations.append(app);

    // A receiver may lose the connection (a request that fails): nothing more is told then,
    // see connectionLost().
    for (const RunningApplication& app : launches)
        if (!lost_)
            emit applicationLaunched(app);
    for (const RunningApplication& app : activations)
        if (!lost_)
            emit applicationActivated(app);
    for (const RunningApplication& app : reassigned)
        if (!lost_)
            emit applicationReassigned(app);
    QList<RunningApplication> changed;
    for (xcb_window_t id : shownChanged)
        if (Window* w = find(id); w && w->match)
            if (RunningApplication app = matching_.instanceOf(*w); !changed.contains(app))
                changed.append(app);
    for (const RunningApplication& app : changed)
        if (!lost_)
            emit applicationShownChanged(app);
    // What was asked for goes out now, not after whatever else the event loop runs first.
    if (!lost_ && (!launched.isEmpty() || !fronted.isEmpty() || !reassignedWindows.isEmpty()))
        xcb_flush(conn_->raw());
}
