// How the X11 workspace refreshes its cache: every stale window in one batch of requests, then
// all replies, and the windows matched to applications afresh.
#include "x11/X11Workspace.h"

#include "desktopfile/WindowMatcher.h"
#include "desktopfile/WindowProperties.h"
#include "platform/LogCategories.h"

#include <QDeadlineTimer>
#include <QSet>
#include <QSocketNotifier>
#include <algorithm>
#include <tuple>
#include <xcb/res.h>
#include <xcb/xcb_icccm.h>
#include <xcb/xcbext.h>

namespace {

// As much as the decoding takes in (4 KiB of text; WM_CLASS whole up to 64 KiB).
constexpr uint32_t PropertyLongs = MaxPropertyTextBytes / 4;
constexpr uint32_t WmClassLongs = MaxWmClassBytes / 4;
// The window manager's lists of the windows it manages, whole (a window left out would be taken
// for one it no longer manages); the cap only bounds what a broken window manager can make us read.
constexpr uint32_t WindowListLongs = 1 << 20;

xcb_get_property_cookie_t getProperty(xcb_connection_t* c, xcb_window_t w, xcb_atom_t atom,
                                      xcb_atom_t type = XCB_GET_PROPERTY_TYPE_ANY, uint32_t longs = PropertyLongs) {
    return xcb_get_property(c, 0, w, atom, type, 0, longs);
}

qint64 monotonicMs() { return QDeadlineTimer::current().deadline(); }

// The reply, or nothing for a missing window or property. Errors are expected (windows vanish
// between listing and reading) and simply mean "nothing".
XcbReply<xcb_get_property_reply_t> propertyReply(xcb_connection_t* c, xcb_get_property_cookie_t cookie) {
    xcb_generic_error_t* error = nullptr;
    auto reply = adoptReply(xcb_get_property_reply(c, cookie, &error));
    free(error);
    if (reply && reply->type == XCB_NONE)
        reply.reset();
    return reply;
}

// The reply's value as the X server sent it: its format and its bytes.
QByteArrayView valueOf(const xcb_get_property_reply_t* reply) {
    return QByteArrayView(static_cast<const char*>(xcb_get_property_value(reply)),
                          xcb_get_property_value_length(reply));
}

std::optional<quint32> cardinal(const xcb_get_property_reply_t* reply) {
    return reply ? propertyCardinal(reply->format, valueOf(reply)) : std::nullopt;
}

QList<xcb_atom_t> atoms(const xcb_get_property_reply_t* reply) {
    return reply ? propertyCardinals(reply->format, valueOf(reply)) : QList<xcb_atom_t>();
}

QString text(const xcb_get_property_reply_t* reply) {
    return reply ? propertyText(reply->format, valueOf(reply)) : QString();
}

std::vector<xcb_window_t> windowList(const xcb_get_property_reply_t* reply) {
    const QList<quint32> ids = atoms(reply);
    return std::vector<xcb_window_t>(ids.cbegin(), ids.cend());
}

}  // namespace

bool X11Workspace::refresh() {
    if (lost_)
        return false;
    // Whatever the server has already told us is taken in first, so a query never answers from
    // state an event already in the socket has overtaken.
    drainEvents(true);
    needsRefresh_ = false;
    if (listStale_ || cache_.hasStale())
        sendReads();
    takeReplies(true);
    // Windows the lists named for the first time.
    if (cache_.hasStale()) {
        sendReads();
        takeReplies(true);
    }
    return settleTurn();
}

void X11Workspace::findHeldWindows() {
    xcb_connection_t* c = conn_->raw();
    auto tree = adoptReply(xcb_query_tree_reply(c, xcb_query_tree(c, conn_->root()), nullptr));
    conn_->countRoundTrip();
    if (!tree)
        return;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    std::vector<xcb_get_property_cookie_t> records(size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        records[size_t(i)] = getProperty(c, children[i], conn_->ownInitialState, XCB_ATOM_CARDINAL, 3);
    conn_->countRoundTrip();
    for (int i = 0; i < count; ++i)
        if (propertyReply(c, records[size_t(i)]) && !cache_.contains(children[i])) {
            xcb_change_window_attributes(c, children[i], XCB_CW_EVENT_MASK, &ClientEvents);
            cache_.add(children[i]);
        }
}

void X11Workspace::turn() {
    if (lost_)
        return;
    drainEvents(true);
    takeReplies(false);
    needsRefresh_ = false;
    if (listStale_ || cache_.hasStale())
        sendReads();
    if (!settleTurn())
        return;
    // What was asked and written above goes out now: a window about to be mapped does not wait.
    xcb_flush(conn_->raw());
    dispatchPending();
}

bool X11Workspace::settleTurn() {
    if (conn_->hasError()) {
        connectionLost();
        return false;
    }
    if (std::exchange(managedChanged_, false) || std::exchange(listChanged_, false)
        || std::exchange(identityChanged_, false) || std::exchange(rematchDue_, false))
        rematch();
    if (settleAll_ || !settleWindows_.isEmpty())
        settleStates();
    // Waiting for the replies read whatever events came before them into xcb's queue, where the
    // socket notifier no longer sees them: take them now.
    const bool queued = drainEvents(false);
    if ((queued && (needsRefresh_ || activeChanged_)) || !launched_.isEmpty() || !reactivated_.isEmpty() || activated_
        || !reassignedWindows_.isEmpty())
        scheduleDispatch();
    return !lost_;
}

void X11Workspace::sendReads() {
    xcb_connection_t* c = conn_->raw();
    ReadBatch batch;
    if (listStale_) {
        xcb_ewmh_connection_t* ewmh = conn_->ewmh();
        ListRequests k;
        k.stacking = getProperty(c, conn_->root(), ewmh->_NET_CLIENT_LIST_STACKING, XCB_ATOM_WINDOW, WindowListLongs);
        k.list = getProperty(c, conn_->root(), ewmh->_NET_CLIENT_LIST, XCB_ATOM_WINDOW, WindowListLongs);
        k.active = getProperty(c, conn_->root(), ewmh->_NET_ACTIVE_WINDOW, XCB_ATOM_WINDOW);
        k.desktop = getProperty(c, conn_->root(), ewmh->_NET_CURRENT_DESKTOP, XCB_ATOM_CARDINAL);
        // Reported once read: a change after this request is read by the next one.
        k.activeChanged = std::exchange(activeChanged_, false);
        batch.list = k;
        listStale_ = false;
    }
    for (xcb_window_t id : cache_.takeStale()) {
        Window* w = find(id);
        if (!w || !std::exchange(w->queuedStale, false))
            continue;  // gone (or gone and its id reused, and queued again as the new window)
        if (!w->stateStale && !w->identityStale)
            continue;
        // Marked stale again while this reading is on its way, the window is read once more.
        WindowRead read;
        read.id = w->id;
        read.serial = w->serial;
        read.identity = w->identityStale;
        read.requests = sendRequests(*w, read.identity);
        w->stateStale = w->identityStale = false;
        batch.windows.push_back(read);
    }
    if (!batch.list && batch.windows.empty())
        return;
    batch.last = xcb_get_input_focus(c).sequence;
    inFlight_.push_back(std::move(batch));
}

void X11Workspace::takeReplies(bool wait) {
    xcb_connection_t* c = conn_->raw();
    bool waited = false;
    while (!inFlight_.empty() && !lost_) {
        ReadBatch& batch = inFlight_.front();
        void* reply = nullptr;
        xcb_generic_error_t* error = nullptr;
        if (xcb_poll_for_reply(c, batch.last, &reply, &error)) {
            free(reply);
            free(error);
        } else if (wait && !conn_->hasError()) {
            if (!waited)
                conn_->countRoundTrip();  // one wait for everything on its way
            waited = true;
            free(xcb_get_input_focus_reply(c, xcb_get_input_focus_cookie_t{batch.last}, nullptr));
        } else {
            return;
        }
        ReadBatch taken = std::move(batch);
        inFlight_.pop_front();
        takeBatch(taken);
    }
}

void X11Workspace::takeBatch(ReadBatch& batch) {
    if (batch.list && readList(*batch.list))
        listChanged_ = true;
    QList<xcb_window_t> gone;
    for (const WindowRead& read : batch.windows) {
        Window* w = find(read.id);
        if (!w || w->serial != read.serial) {
            discardRequests(read.requests, read.identity);  // about a window gone since
            continue;
        }
        settleWindows_.append(w->id);
        // Every reply is collected, also for a window found gone, so none is left queued.
        const bool exists = readState(*w, read.requests);
        if (read.identity) {
            readIdentity(*w, read.requests);
            identityChanged_ = true;
        }
        if (!exists)
            gone.append(w->id);  // destroyed between listing and reading
    }
    if (!batch.windows.empty())
        matching_.windowsChanged();
    for (xcb_window_t id : gone)
        forget(id);
}

bool X11Workspace::readList(const ListRequests& k) {
    xcb_connection_t* c = conn_->raw();
    std::vector<xcb_window_t> stacking = windowList(propertyReply(c, k.stacking).get());
    std::vector<xcb_window_t> list = windowList(propertyReply(c, k.list).get());
    if (stacking.empty())
        stacking = list;
    const std::vector<xcb_window_t> active = windowList(propertyReply(c, k.active).get());
    active_ = active.empty() ? XCB_NONE : active.front();
    if (k.activeChanged && active_ != XCB_NONE)
        activated_ = true;
    currentDesktop_ = cardinal(propertyReply(c, k.desktop).get()).value_or(0);
    if (stacking == cache_.stacking())
        return false;
    requests_.windowManagerSeen(monotonicMs());

    // A window that leaves the list is no longer managed (withdrawn); it stays watched, as it
    // may be mapped again.
    const QSet<xcb_window_t> present(stacking.cbegin(), stacking.cend());
    for (xcb_window_t id : cache_.stacking())
        if (Window* w = find(id); w && !present.contains(id)) {
            w->listed = false;
            w->announced.reset();  // shown again later, it is launched again
            w->managedSince = -1;
        }
    for (xcb_window_t id : stacking) {
        Window* w = find(id);
        if (!w) {
            // Selected before reading, so no change between the read and the selection is missed.
            xcb_change_window_attributes(c, id, XCB_CW_EVENT_MASK, &ClientEvents);
            w = &cache_.add(id);
        }
        w->listed = true;
        w->early = false;
    }
    cache_.setStacking(std::move(stacking));
    return true;
}

namespace {

// True for ordinary application windows (normal, dialog, utility, or no type at all); the first
// type the window names that we know decides.
bool isOrdinary(const QList<xcb_atom_t>& types, const xcb_ewmh_connection_t* ewmh) {
    const xcb_atom_t ordinary[] = {ewmh->_NET_WM_WINDOW_TYPE_NORMAL, ewmh->_NET_WM_WINDOW_TYPE_DIALOG,
                                   ewmh->_NET_WM_WINDOW_TYPE_UTILITY};
    const xcb_atom_t other[] = {ewmh->_NET_WM_WINDOW_TYPE_DESKTOP,      ewmh->_NET_WM_WINDOW_TYPE_DOCK,
                                ewmh->_NET_WM_WINDOW_TYPE_TOOLBAR,      ewmh->_NET_WM_WINDOW_TYPE_MENU,
                                ewmh->_NET_WM_WINDOW_TYPE_SPLASH,       ewmh->_NET_WM_WINDOW_TYPE_DROPDOWN_MENU,
                                ewmh->_NET_WM_WINDOW_TYPE_POPUP_MENU,   ewmh->_NET_WM_WINDOW_TYPE_TOOLTIP,
                                ewmh->_NET_WM_WINDOW_TYPE_NOTIFICATION, ewmh->_NET_WM_WINDOW_TYPE_COMBO,
                                ewmh->_NET_WM_WINDOW_TYPE_DND};
    for (xcb_atom_t t : types) {
        if (std::find(std::begin(ordinary), std::end(ordinary), t) != std::end(ordinary))
            return true;
        if (std::find(std::begin(other), std::end(other), t) != std::end(other))
            return false;
    }
    return true;
}

// WM_CLASS: instance and class, NUL-separated, in the client's locale encoding.
QPair<QString, QString> wmClassOf(const xcb_get_property_reply_t* reply) {
    return reply ? propertyWmClass(reply->format, valueOf(reply)) : QPair<QString, QString>();
}

}  // namespace

WindowRequests X11Workspace::sendRequests(const Window& w, bool identity) {
    xcb_connection_t* c = conn_->raw();
    xcb_ewmh_connection_t* ewmh = conn_->ewmh();
    WindowRequests k{};
    k.attributes = xcb_get_window_attributes(c, w.id);
    k.wmState = getProperty(c, w.id, conn_->wmState, conn_->wmState);
    k.netState = getProperty(c, w.id, ewmh->_NET_WM_STATE, XCB_ATOM_ATOM);
    k.desktop = getProperty(c, w.id, ewmh->_NET_WM_DESKTOP, XCB_ATOM_CARDINAL);
    k.opacity = getProperty(c, w.id, conn_->windowOpacity, XCB_ATOM_CARDINAL);
    k.hints = getProperty(c, w.id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS);
    if (!identity)
        return k;
    k.type = getProperty(c, w.id, ewmh->_NET_WM_WINDOW_TYPE, XCB_ATOM_ATOM);
    k.pid = getProperty(c, w.id, ewmh->_NET_WM_PID, XCB_ATOM_CARDINAL);
    k.wmClass = getProperty(c, w.id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, WmClassLongs);
    k.gtkId = getProperty(c, w.id, conn_->gtkApplicationId);
    k.kdeFile = getProperty(c, w.id, conn_->kdeDesktopFile);
    k.transient = getProperty(c, w.id, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW);
    k.addedState = getProperty(c, w.id, conn_->addedState, XCB_ATOM_ATOM);
    k.ownInitialState = getProperty(c, w.id, conn_->ownInitialState, XCB_ATOM_CARDINAL);
    k.tree = xcb_query_tree(c, w.id);
    if (conn_->hasResExtension()) {
        xcb_res_client_id_spec_t spec{w.id, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
        k.res = xcb_res_query_client_ids(c, 1, &spec);
    }
    return k;
}

bool X11Workspace::readState(Window& w, const WindowRequests& k) {
    xcb_connection_t* c = conn_->raw();
    xcb_ewmh_connection_t* ewmh = conn_->ewmh();
    xcb_generic_error_t* error = nullptr;
    auto attributes = adoptReply(xcb_get_window_attributes_reply(c, k.attributes, &error));
    free(error);
    auto wmState = propertyReply(c, k.wmState);
    auto netState = propertyReply(c, k.netState);
    auto desktop = propertyReply(c, k.desktop);
    auto opacity = propertyReply(c, k.opacity);
    auto hints = propertyReply(c, k.hints);

    const bool wasShown = w.stateKnown && !w.iconic && !w.withdrawn;
    const bool wasIconic = w.stateKnown && w.iconic;
    w.viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    w.mapState = attributes ? attributes->map_state : quint8(XCB_MAP_STATE_UNMAPPED);
    const std::optional<quint32> icccmState = cardinal(wmState.get());
    const bool takenOn = (!w.wmState || *w.wmState == XCB_ICCCM_WM_STATE_WITHDRAWN)
                         && (icccmState == XCB_ICCCM_WM_STATE_NORMAL || icccmState == XCB_ICCCM_WM_STATE_ICONIC);
    w.wmState = icccmState;
    if (takenOn && w.ownStart && !w.hintsWritten.isEmpty()) {
        if (icccmState == XCB_ICCCM_WM_STATE_ICONIC) {
            startsIgnoredInARow_ = 0;
        } else {
            w.shownDespiteStart = true;
            if (++startsIgnoredInARow_ == 2 && !initialStateIgnored_) {
                initialStateIgnored_ = true;
                qCInfo(lcX11()) << "The window manager ignores the initial state of new windows:"
                                   " guarded windows are minimised once it shows them";
            }
        }
    }
    const QList<xcb_atom_t> states = atoms(netState.get());
    // WM_STATE is the window manager's alone; _NET_WM_STATE can be written by the client too
    // (meant only before it maps), so its HIDDEN speaks only where there is no WM_STATE.
    w.iconic = icccmState ? *icccmState == XCB_ICCCM_WM_STATE_ICONIC : states.contains(ewmh->_NET_WM_STATE_HIDDEN);
    w.withdrawn = icccmState == XCB_ICCCM_WM_STATE_WITHDRAWN;
    w.sticky = states.contains(ewmh->_NET_WM_STATE_STICKY);
    // What we wrote ourselves stands until a reading asked after it comes back.
    auto readAfter = [](const auto& cookie, quint32 written, bool& pending) {
        if (pending && qint32(cookie.sequence - written) < 0)
            return false;
        pending = false;
        return true;
    };
    if (readAfter(k.netState, w.netStateWriteSeq, w.netStateWritePending))
        w.netStates = states;
    if (readAfter(k.hints, w.hintsWriteSeq, w.hintsWritePending))
        w.hints = atoms(hints.get());
    w.desktop = cardinal(desktop.get());
    const std::optional<quint32> alpha = cardinal(opacity.get());
    w.opacity = alpha ? std::optional<double>(double(*alpha) / double(0xFFFFFFFFu)) : std::nullopt;
    w.stateKnown = true;
    if (w.iconic || w.withdrawn)
        requests_.answered(w, w.iconic, monotonicMs());  // answered, or no longer the window manager's to answer
    // WM_STATE is set by the window manager alone, when it takes a window on.
    if (!w.listed && (icccmState == XCB_ICCCM_WM_STATE_NORMAL || icccmState == XCB_ICCCM_WM_STATE_ICONIC))
        becomeManaged(w);
    if (wasShown != shows(w) && (wasShown || wasIconic))
        shownChanged_.append(w.id);
    // Shown again without being launched: the application brought itself back.
    if (wasIconic && !w.iconic && !w.withdrawn && !wasShown)
        reactivated_.append(w.id);
    // Shown again by someone, or withdrawn: no longer a window we keep hidden.
    if ((wasIconic && !w.iconic) || w.withdrawn) {
        w.hiddenAs.reset();
        w.reassigned = false;
    } else if (w.iconic && !wasIconic && w.ownStart && !w.hiddenAs && !w.startedIconicAs.isEmpty()) {
        // Taken on iconic as we asked: hidden for that application, as if we had minimised it.
        w.hiddenAs = w.startedIconicAs;
    }
    return attributes != nullptr;
}

qint64 X11Workspace::readClientPid(const WindowRequests& k) {
    if (!conn_->hasResExtension())
        return 0;
    xcb_generic_error_t* error = nullptr;
    auto ids = adoptReply(xcb_res_query_client_ids_reply(conn_->raw(), k.res, &error));
    free(error);
    qint64 pid = 0;
    if (ids) {
        for (auto it = xcb_res_query_client_ids_ids_iterator(ids.get()); it.rem; xcb_res_client_id_value_next(&it))
            if ((it.data->spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID)
                && xcb_res_client_id_value_value_length(it.data) >= 1)
                pid = *xcb_res_client_id_value_value(it.data);
    }
    return pid;
}

void X11Workspace::readIdentity(Window& w, const WindowRequests& k) {
    xcb_connection_t* c = conn_->raw();
    auto type = propertyReply(c, k.type);
    auto pid = propertyReply(c, k.pid);
    auto wmClass = propertyReply(c, k.wmClass);
    auto gtkId = propertyReply(c, k.gtkId);
    auto kdeFile = propertyReply(c, k.kdeFile);
    auto transient = propertyReply(c, k.transient);
    auto addedState = propertyReply(c, k.addedState);
    auto ownInitialState = propertyReply(c, k.ownInitialState);
    const qint64 clientPid = readClientPid(k);
    xcb_generic_error_t* treeError = nullptr;
    auto tree = adoptReply(xcb_query_tree_reply(c, k.tree, &treeError));
    free(treeError);

    w.ordinary = isOrdinary(atoms(type.get()), conn_->ewmh());
    // _NET_WM_PID is whatever the client claims, any process's; the X server knows which
    // process holds the connection (local clients only).
    w.pidFromServer = clientPid > 0;
    w.pid = w.pidFromServer ? clientPid : qint64(cardinal(pid.get()).value_or(0));

    std::tie(w.wmInstance, w.wmClass) = wmClassOf(wmClass.get());
    w.gtkId = text(gtkId.get());
    w.kdeDesktopFile = text(kdeFile.get());
    const std::vector<xcb_window_t> parent = windowList(transient.get());
    w.transientFor = parent.empty() ? XCB_NONE : parent.front();
    // The frame the window manager put it in: the frame's map and unmap concern it.
    if (tree && tree->parent != conn_->root() && tree->parent != XCB_NONE)
        cache_.noteFrame(tree->parent, w.id);
    // What an earlier run of this program added and did not take back (it crashed); only the
    // flags it ever adds, whoever else wrote the property.
    w.addedStates.clear();
    const xcb_ewmh_connection_t* ewmh = conn_->ewmh();
    for (xcb_atom_t flag : atoms(addedState.get()))
        if ((flag == ewmh->_NET_WM_STATE_SKIP_TASKBAR || flag == ewmh->_NET_WM_STATE_SKIP_PAGER)
            && !w.addedStates.contains(flag))
            w.addedStates.append(flag);
    // The client's own initial state, recorded by an earlier run that held it at Iconic; once
    // this run holds it, its own record is the one in memory.
    if (!w.ownStart)
        w.ownStart = InitialState::fromRecord(atoms(ownInitialState.get()));
    w.identityKnown = true;
    w.ownMatches.reset();
    matching_.inspectProcess(w.pid);
}

void X11Workspace::discardRequests(const WindowRequests& k, bool identity) {
    xcb_connection_t* c = conn_->raw();
    for (unsigned int sequence : {k.attributes.sequence, k.wmState.sequence, k.netState.sequence, k.desktop.sequence,
                                  k.opacity.sequence, k.hints.sequence})
        xcb_discard_reply(c, sequence);
    if (!identity)
        return;
    for (unsigned int sequence :
         {k.type.sequence, k.pid.sequence, k.wmClass.sequence, k.gtkId.sequence, k.kdeFile.sequence,
          k.transient.sequence, k.addedState.sequence, k.ownInitialState.sequence, k.tree.sequence})
        xcb_discard_reply(c, sequence);
    if (conn_->hasResExtension())
        xcb_discard_reply(c, k.res.sequence);
}

void X11Workspace::rematch() {
    const WindowMatching::Outcome outcome = matching_.rematch(starting_, monotonicMs());
    if (outcome.nextLookMs >= 0)
        scheduleRematch(outcome.nextLookMs);
    settleWindows_ += outcome.changed;
    launched_ += outcome.launched;
    reassignedWindows_ += outcome.reassigned;
}

void X11Workspace::connectionLost() {
    qCWarning(lcX11()) << "Lost the connection to the X server: windows can no longer be hidden";
    lost_ = true;
    // Nothing more is told, not even to the receivers still to be called for an event being
    // delivered now: what they would ask of the server can no longer be done.
    disconnect(this, &Workspace::applicationLaunched, nullptr, nullptr);
    disconnect(this, &Workspace::applicationActivated, nullptr, nullptr);
    disconnect(this, &Workspace::applicationReassigned, nullptr, nullptr);
    disconnect(this, &Workspace::applicationShownChanged, nullptr, nullptr);
    if (notifier_) {
        notifier_->setEnabled(false);
        notifier_->deleteLater();
        notifier_ = nullptr;
    }
    cache_.clear();
    matching_.clear();
    launched_.clear();
    reactivated_.clear();
    reassignedWindows_.clear();
    activated_ = false;
}
