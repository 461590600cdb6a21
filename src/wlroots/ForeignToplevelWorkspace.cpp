/*
 * Mirrors a wlroots-style compositor's window list through the foreign-toplevel protocol and asks
 * that compositor to minimise guarded windows. connect() builds the object and open() does two
 * bounded roundtrips, one for the globals and one for the windows; after that, socket notifiers
 * drive readEvents() and flush(). Events for a window gather in its Toplevel until "done", when
 * toplevelDone() passes them to the base class, enforces the policy and notifies listeners. Each
 * minimise request is timed, and checkAnswers() notes those that went unanswered. Once lose() has
 * run, no more window updates or requests are handled.
 */
#include "wlroots/ForeignToplevelWorkspace.h"

#include "platform/LogCategories.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <wayland-client.h>
#include <wlr-foreign-toplevel-management-unstable-v1-client-protocol.h>

namespace {

// Every event this program reads exists from version 1 on; version 3 adds "parent", which a
// listener must still handle.
constexpr uint32_t highestVersion = 3;
// How long start-up waits for each answer: a compositor that hangs must not hang the program.
constexpr int startupAnswerMs = 2000;

// Everything sent so far answered, within timeoutMs; false on a timeout or a broken connection.
bool roundtrip(wl_display* display, int timeoutMs) {
    // The listener writes to this local through a pointer, so the callback is destroyed on every
    // way out, before the variable goes.
    bool done = false;
    wl_callback* callback = wl_display_sync(display);
    static const wl_callback_listener listener{
        [](void* data, wl_callback*, uint32_t) { *static_cast<bool*>(data) = true; }};
    wl_callback_add_listener(callback, &listener, &done);
    const QDeadlineTimer deadline(timeoutMs);
    bool ok = true;
    while (ok && !done) {
        // Preparing to read fails while events are still queued, so they are dispatched until the
        // queue is empty. Once it succeeds, it must be followed by a read or a cancel; each branch
        // below does one of the two.
        while (wl_display_prepare_read(display) != 0)
            if (wl_display_dispatch_pending(display) < 0) {
                wl_callback_destroy(callback);
                return false;
            }
        pollfd fd{wl_display_get_fd(display), POLLIN, 0};
        // EAGAIN only means the socket is full; the next pass flushes again.
        if (wl_display_flush(display) < 0 && errno != EAGAIN) {
            wl_display_cancel_read(display);
            ok = false;
        } else if (poll(&fd, 1, int(deadline.remainingTime())) <= 0) {
            // Reached on a timeout, where poll gives 0, and on a poll error alike: both end the
            // wait as a failure.
            wl_display_cancel_read(display);
            ok = false;
        } else {
            // Dispatching runs the listeners, among them the one that sets done and ends the loop.
            ok = wl_display_read_events(display) >= 0 && wl_display_dispatch_pending(display) >= 0;
        }
    }
    wl_callback_destroy(callback);
    return ok && done;
}

}  // namespace

// Bridges the C listeners to the objects. The data pointer is the workspace for registry and
// manager events, but the single Toplevel for handle events, so each cast must match what was
// given to add_listener.
struct ForeignToplevelEvents {
    using Self = ForeignToplevelWorkspace;
    using Toplevel = ForeignToplevelWorkspace::Toplevel;

    static void global(void* data, wl_registry*, uint32_t name, const char* interface, uint32_t version) {
        auto* self = static_cast<Self*>(data);
        // Takes the first manager announced and ignores later ones; a managerName_ of 0 stands for
        // none found yet.
        if (std::strcmp(interface, zwlr_foreign_toplevel_manager_v1_interface.name) == 0 && self->managerName_ == 0) {
            self->managerName_ = name;
            // A compositor offering version 5 is bound at 3, one offering 2 at 2, so no event
            // arrives that the listener has no entry for.
            self->managerVersion_ = std::min(version, highestVersion);
        }
    }
    // Does nothing, but must exist: libwayland aborts on an event whose listener entry is null.
    static void globalRemove(void*, wl_registry*, uint32_t) {}

    static void toplevel(void* data, zwlr_foreign_toplevel_manager_v1*, zwlr_foreign_toplevel_handle_v1* handle) {
        static_cast<Self*>(data)->toplevelAdded(handle);
    }
    static void finished(void* data, zwlr_foreign_toplevel_manager_v1*) {
        static_cast<Self*>(data)->lose("the compositor stopped listing windows");
    }

    static void title(void*, zwlr_foreign_toplevel_handle_v1*, const char*) {}  // never kept
    static void appId(void* data, zwlr_foreign_toplevel_handle_v1*, const char* id) {
        // Only stored here, like the state below; "done" marks the set as complete and applies
        // both together.
        static_cast<Toplevel*>(data)->appId = QString::fromUtf8(id);
    }
    static void outputEnter(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}
    static void outputLeave(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}
    static void state(void* data, zwlr_foreign_toplevel_handle_v1*, wl_array* values) {
        // The array's size is in bytes: 8 bytes are two state values.
        static_cast<Toplevel*>(data)->state =
            toplevelStateFrom(static_cast<const uint32_t*>(values->data), values->size / sizeof(uint32_t));
    }
    static void done(void* data, zwlr_foreign_toplevel_handle_v1*) {
        auto* toplevel = static_cast<Toplevel*>(data);
        toplevel->owner->toplevelDone(*toplevel);
    }
    static void closed(void* data, zwlr_foreign_toplevel_handle_v1*) {
        auto* toplevel = static_cast<Toplevel*>(data);
        toplevel->owner->toplevelClosed(*toplevel);
    }
    static void parent(void*, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1*) {}

    // libwayland keeps the pointer to a listener, not a copy, so these are static. Their entries
    // must stay in the order of the protocol's events.
    static constexpr wl_registry_listener registry{global, globalRemove};
    static constexpr zwlr_foreign_toplevel_manager_v1_listener manager{toplevel, finished};
    static constexpr zwlr_foreign_toplevel_handle_v1_listener handle{title, appId, outputEnter, outputLeave,
                                                                     state, done,  closed,      parent};
};

ForeignToplevelWorkspace::ForeignToplevelWorkspace(std::function<QList<DesktopAppInfo>()> apps)
    : MirroredWorkspace(std::move(apps)) {
    clock_.start();
    answerCheck_.setSingleShot(true);
    // Qualified because this class has a static connect() of its own, which hides the one from
    // QObject.
    QObject::connect(&answerCheck_, &QTimer::timeout, this, &ForeignToplevelWorkspace::checkAnswers);
}

std::unique_ptr<ForeignToplevelWorkspace> ForeignToplevelWorkspace::connect(std::function<QList<DesktopAppInfo>()> apps,
                                                                            const QString& displayName) {
    std::unique_ptr<ForeignToplevelWorkspace> workspace(new ForeignToplevelWorkspace(std::move(apps)));
    // On failure the destructor releases whatever open() had made by then, which is why it tests
    // each pointer.
    if (!workspace->open(displayName))
        return nullptr;
    return workspace;
}

bool ForeignToplevelWorkspace::open(const QString& displayName) {
    const QByteArray name = displayName.toLocal8Bit();
    // With a null name libwayland picks the display itself, from WAYLAND_DISPLAY if that is set.
    display_ = wl_display_connect(name.isEmpty() ? nullptr : name.constData());
    if (!display_) {
        qCWarning(lcWlroots) << "cannot connect to the Wayland display:" << std::strerror(errno);
        return false;
    }
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &ForeignToplevelEvents::registry, this);
    // Start-up only, each wait bounded: which globals there are, then the toplevels there are
    // now, before any Guard is applied.
    if (!roundtrip(display_, startupAnswerMs)) {
        qCWarning(lcWlroots) << "the Wayland display did not list its globals";
        return false;
    }
    if (managerName_ == 0) {
        qCDebug(lcWlroots) << "the compositor offers no foreign-toplevel manager";
        return false;
    }
    manager_ = static_cast<zwlr_foreign_toplevel_manager_v1*>(
        wl_registry_bind(registry_, managerName_, &zwlr_foreign_toplevel_manager_v1_interface, managerVersion_));
    // Added before anything is dispatched again, or the first window events would find no
    // listener.
    zwlr_foreign_toplevel_manager_v1_add_listener(manager_, &ForeignToplevelEvents::manager, this);
    if (!roundtrip(display_, startupAnswerMs)) {
        qCWarning(lcWlroots) << "the compositor did not list its windows";
        return false;
    }
    // Cleared only after the window list is in: toplevelDone() passes the flag on, so windows
    // already there can be told from later ones.
    connecting_ = false;
    qCDebug(lcWlroots) << "foreign-toplevel manager version" << managerVersion_ << "," << toplevels_.size()
                       << "windows";

    // Created only now, because the roundtrips above read the socket themselves.
    readable_ = std::make_unique<QSocketNotifier>(wl_display_get_fd(display_), QSocketNotifier::Read);
    QObject::connect(readable_.get(), &QSocketNotifier::activated, this, &ForeignToplevelWorkspace::readEvents);
    writable_ = std::make_unique<QSocketNotifier>(wl_display_get_fd(display_), QSocketNotifier::Write);
    // A socket can nearly always take more, so this notifier would fire without pause; flush()
    // turns it on only when a write is left over.
    writable_->setEnabled(false);
    QObject::connect(writable_.get(), &QSocketNotifier::activated, this, &ForeignToplevelWorkspace::flush);
    return true;
}

ForeignToplevelWorkspace::~ForeignToplevelWorkspace() {
    // The notifiers go first, as they watch the descriptor that disconnecting closes. The proxies
    // go before the display they belong to.
    readable_.reset();
    writable_.reset();
    for (Toplevel* toplevel : std::as_const(toplevels_)) {
        if (toplevel->handle)
            zwlr_foreign_toplevel_handle_v1_destroy(toplevel->handle);
        delete toplevel;
    }
    if (manager_)
        zwlr_foreign_toplevel_manager_v1_destroy(manager_);
    if (registry_)
        wl_registry_destroy(registry_);
    if (display_)
        wl_display_disconnect(display_);
}

QString ForeignToplevelWorkspace::cannotHideReason() const {
    return canHideWindows() ? QString()
                            : QCoreApplication::translate("Workspace", "This desktop doesn't let Velmora hide windows");
}

void ForeignToplevelWorkspace::readEvents() {
    if (lost_)
        return;
    // What is queued first, then what the socket holds: the read does not block, as the
    // notifier said there is something to read.
    while (wl_display_prepare_read(display_) != 0)
        if (wl_display_dispatch_pending(display_) < 0)
            return lose("cannot read the compositor's events");
    // Preparing succeeded above, so the read must follow. Its events are then dispatched, which
    // may run toplevelDone() or toplevelClosed().
    if (wl_display_read_events(display_) < 0 || wl_display_dispatch_pending(display_) < 0)
        return lose("the connection to the compositor ended");
    // Sends what the listeners queued, such as the destroy request of toplevelClosed(), which
    // doesn't flush itself.
    flush();
}

void ForeignToplevelWorkspace::flush() {
    // While connecting, the start-up roundtrips send what is queued.
    if (lost_ || !writable_)
        return;
    if (wl_display_flush(display_) >= 0) {
        writable_->setEnabled(false);
    } else if (errno == EAGAIN) {
        // The socket is full: the rest goes when it can take more.
        writable_->setEnabled(true);
    } else {
        lose("cannot write to the compositor");
    }
}

void ForeignToplevelWorkspace::lose(const char* what) {
    if (lost_)
        return;
    // Set before the rest so that a second failure returns at once and the warning appears a
    // single time.
    lost_ = true;
    qCWarning(lcWlroots).nospace() << what << "; no window can be hidden";
    // The notifiers may not exist yet, as this can run during the start-up roundtrips. Left on,
    // they would keep firing on a broken socket.
    if (readable_)
        readable_->setEnabled(false);
    if (writable_)
        writable_->setEnabled(false);
    answerCheck_.stop();
    // Queries find no windows from now on. The Toplevel objects stay until the destructor, since
    // this may run inside a listener that still uses one.
    forgetAllWindows();
}

void ForeignToplevelWorkspace::toplevelAdded(zwlr_foreign_toplevel_handle_v1* handle) {
    auto* toplevel = new Toplevel;
    toplevel->owner = this;
    toplevel->handle = handle;
    // A counter of our own, so a key is not given to a later window. Nothing is reported yet: the
    // window becomes known to the base class at its first "done".
    toplevel->key = QString::number(++nextKey_);
    toplevels_.insert(toplevel->key, toplevel);
    zwlr_foreign_toplevel_handle_v1_add_listener(handle, &ForeignToplevelEvents::handle, toplevel);
}

void ForeignToplevelWorkspace::toplevelDone(Toplevel& toplevel) {
    if (lost_)
        return;
    // Compares with the state last announced, so announced must be updated after this and not
    // before.
    const ToplevelChange change = toplevelChange(toplevel.announced, toplevel.state, connecting_);
    toplevel.announced = toplevel.state;
    // The request was answered, even if late: the window may be asked again when it is next shown,
    // and the compositor no longer counts as ignoring requests.
    if (toplevel.state.minimized && toplevel.minimiseAskedAtMs >= 0) {
        toplevel.minimiseAskedAtMs = -1;
        ignored_ = false;
    }
    // The process ID stays 0, as no event here gives one. All windows matched to one desktop ID
    // therefore form one instance, and runningApplication() finds none of them by process.
    MirroredWindow window;
    window.key = toplevel.key;
    window.appId = toplevel.appId;
    window.minimized = toplevel.state.minimized;
    windowChanged(window);
    if (change.launched || change.activated)
        qCDebug(lcWlroots) << (change.launched ? "window" : "activated:") << toplevel.key << "app id" << toplevel.appId
                           << "->" << desktopIdsOf(toplevel.key);
    // Asked before our listeners hear of it (labwc has shown it already); also when it was shown
    // again or its app id came late.
    enforce({toplevel.key});
    // Listeners may call hide(), whose flush can fail and make lose() forget every window. So the
    // key is copied, and the later signals first check that the window is still known.
    const QString key = toplevel.key;
    if (change.launched)
        notify(&Workspace::applicationLaunched, key);
    if (change.activated && hasWindow(key))
        notify(&Workspace::applicationActivated, key);
    if (change.shownChanged && hasWindow(key))
        notify(&Workspace::applicationShownChanged, key);
    flush();
}

void ForeignToplevelWorkspace::toplevelClosed(Toplevel& toplevel) {
    // Copied because the Toplevel that holds it is deleted below. The caller must not touch the
    // reference afterwards.
    const QString key = toplevel.key;
    windowRemoved(key);
    toplevels_.remove(key);
    zwlr_foreign_toplevel_handle_v1_destroy(toplevel.handle);
    delete &toplevel;
}

void ForeignToplevelWorkspace::guardPolicyChanged() { enforce(windowKeys()); }

void ForeignToplevelWorkspace::applicationsChanged() {
    MirroredWorkspace::applicationsChanged();
    // The new matching may tie a window that is already open to a guarded application, so it is
    // hidden now and not at its next event.
    enforce(windowKeys());
}

int ForeignToplevelWorkspace::minimizeWindows(const QStringList& keys) {
    if (lost_)
        return 0;
    int asked = 0;
    const qint64 now = clock_.elapsed();
    for (const QString& key : keys) {
        // A key without a Toplevel gives null and is skipped. A request whose wait has run out no
        // longer blocks, so the window is asked again.
        Toplevel* toplevel = toplevels_.value(key);
        // Asked already and not answered yet: once is enough until the answer is due.
        if (!toplevel || (toplevel->minimiseAskedAtMs >= 0 && !minimiseIgnored(toplevel->minimiseAskedAtMs, now)))
            continue;
        zwlr_foreign_toplevel_handle_v1_set_minimized(toplevel->handle);
        // The window is not marked minimised here; that waits for the compositor to report it.
        toplevel->minimiseAskedAtMs = now;
        ++asked;
    }
    // One timer serves all windows. If it already runs, it is left alone: it is set for an earlier
    // request, and checkAnswers() sets it again for the later ones.
    if (!answerCheck_.isActive())
        answerCheck_.start(int(minimiseAnswerMs));
    flush();
    return asked;
}

void ForeignToplevelWorkspace::checkAnswers() {
    const qint64 now = clock_.elapsed();
    qint64 nextDue = -1;
    // Finds the overdue requests and, among the others, the one due soonest.
    for (Toplevel* toplevel : std::as_const(toplevels_)) {
        if (toplevel->minimiseAskedAtMs < 0)
            continue;
        if (minimiseIgnored(toplevel->minimiseAskedAtMs, now)) {
            // Kept: an answer that comes after all (a compositor slow under load) still counts.
            if (!ignored_)
                qCWarning(lcWlroots) << "the compositor ignored a request to minimise window" << toplevel->key
                                     << "(app id" << toplevel->appId << "); it does not let windows be hidden";
            ignored_ = true;
        } else {
            // For example, if the wait were 2000 ms, a request made at 1000 and checked at 2500
            // would have 500 ms left.
            const qint64 due = toplevel->minimiseAskedAtMs + minimiseAnswerMs - now;
            nextDue = nextDue < 0 ? due : std::min(nextDue, due);
        }
    }
    // At least 1 ms, so a request due right now doesn't restart the timer with zero. With nothing
    // left to wait for, the timer rests until the next request.
    if (nextDue >= 0)
        answerCheck_.start(int(std::max<qint64>(nextDue, 1)));
}
