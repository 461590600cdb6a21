#include "x11/X11Workspace.h"

#include "platform/LogCategories.h"
#include "x11/WindowManagerMessage.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <xcb/xcb_icccm.h>

namespace {
constexpr quint32 AllDesktops = 0xFFFFFFFF;
const uint32_t RootEvents = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
}  // namespace

X11Workspace::X11Workspace(std::unique_ptr<X11Connection> connection, AppsProvider apps,
                           std::unique_ptr<ProcessInspector> processes, QObject* parent)
    : Workspace(parent), conn_(std::move(connection)), initialStates_(*conn_), taskBarFlags_(*conn_), requests_(*conn_),
      appsProvider_(std::move(apps)), matching_(cache_, std::move(processes), QCoreApplication::applicationPid()) {
    if (appsProvider_)
        matching_.setApplications(appsProvider_());
    xcb_change_window_attributes(conn_->raw(), conn_->root(), XCB_CW_EVENT_MASK, &RootEvents);
    notifier_ = new QSocketNotifier(xcb_get_file_descriptor(conn_->raw()), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &X11Workspace::onReadable);
    findHeldWindows();
    refresh();
    starting_ = false;
}

X11Workspace::~X11Workspace() {
    if (lost_)
        return;
    // Quitting takes back every flag and initial state this program changed, whatever the Guard.
    for (auto& [id, w] : cache_.all()) {
        if (!w->addedStates.isEmpty()) {
            if (waitingForMap(*w))
                taskBarFlags_.releaseUnmapped(*w);
            else
                taskBarFlags_.release(*w);
        }
        if (w->ownStart)
            initialStates_.putBack(*w);
    }
    // One round trip before the connection closes, as Xlib's close does: a server that finds the
    // socket closed while our last requests still wait in its buffer drops them, and the flags
    // just taken back would stay on the windows.
    free(xcb_get_input_focus_reply(conn_->raw(), xcb_get_input_focus(conn_->raw()), nullptr));
}

void X11Workspace::applicationsChanged() {
    matching_.setApplications(appsProvider_ ? appsProvider_() : QList<DesktopAppInfo>());
    if (!lost_)
        rematch();
    if (!launched_.isEmpty())
        scheduleDispatch();
}

void X11Workspace::invalidateCache() {
    listStale_ = true;
    for (auto& [id, w] : cache_.all()) {
        w->stateStale = w->identityStale = true;
        cache_.queueStale(*w);
    }
    matching_.forgetProcesses();
}

X11Workspace::Window* X11Workspace::find(xcb_window_t id) { return cache_.find(id); }

void X11Workspace::markStale(Window& w, bool identity) {
    if (identity)
        w.identityStale = true;
    else
        w.stateStale = true;
    cache_.queueStale(w);
    needsRefresh_ = true;
}

void X11Workspace::becomeManaged(Window& w) {
    if (cache_.becomeManaged(w))
        managedChanged_ = true;
}

void X11Workspace::forget(xcb_window_t id) {
    cache_.forget(id);
    reactivated_.removeAll(id);
    reassignedWindows_.removeAll(id);
    matching_.windowGone();
}

std::vector<X11Workspace::Window*> X11Workspace::managed() { return cache_.managed(); }

// Not iconified (and not withdrawn). A managed window not yet mapped, or on another desktop,
// counts as showing: it is there to be hidden, and would show the moment it maps.
bool X11Workspace::shows(const Window& w) const { return !w.iconic && !w.withdrawn; }

QList<RunningApplication> X11Workspace::runningApplications(const QString& desktopId) {
    QList<RunningApplication> result;
    if (!refresh() || desktopId.isEmpty())
        return result;
    for (Window* w : managed())
        for (const QString& id : std::as_const(w->matches))
            if (sameDesktopId(id, desktopId))
                if (RunningApplication app = matching_.instanceOf(*w, id); !result.contains(app))
                    result.append(app);
    return result;
}

std::optional<RunningApplication> X11Workspace::runningApplication(qint64 pid) {
    if (!refresh() || pid <= 0)
        return std::nullopt;
    if (Window* w = matching_.windowOfPid(pid))
        return matching_.instanceOf(*w);
    Window* unmatched = nullptr;
    for (Window* w : managed()) {
        if (w->pid != pid)
            continue;
        if (w->match)
            return matching_.instanceOf(*w);
        if (!unmatched)
            unmatched = w;
    }
    if (unmatched)
        return matching_.instanceOf(*unmatched);
    return std::nullopt;
}

bool X11Workspace::isHidden(const RunningApplication& app) {
    if (!refresh())
        return false;
    if (const std::optional<bool> known = matching_.knownHidden(app.instanceKey))
        return *known;
    bool hidden = true;
    for (Window* w : matching_.windowsOf(app))
        hidden = hidden && !shows(*w);
    matching_.rememberHidden(app.instanceKey, hidden);
    return hidden;
}

void X11Workspace::hide(const RunningApplication& app) {
    if (!refresh())
        return;
    const qint64 now = QDeadlineTimer::current().deadline();
    for (Window* w : matching_.windowsOf(app)) {
        if (w->iconic || w->withdrawn || requests_.outstanding(*w, now))
            continue;
        w->hiddenAs = app.desktopId;
        w->reassigned = false;
        requests_.askIconic(*w, now);
        settleWindows_.append(w->id);
    }
    settleStates();
    // Sent once the caller's pass is over: sent at once, the window manager's answers would
    // arrive while the pass still asks about the next instances, each costing a round trip.
    scheduleFlush();
}

void X11Workspace::hideShownAgain(Window& w) {
    const qint64 now = QDeadlineTimer::current().deadline();
    // Last read as iconic, or held to start iconic and shown all the same (the client mapped it
    // before our hints were written, or rewrote them as it mapped it).
    const bool heldHidden = w.iconic || (w.ownStart && !w.hintsWritten.isEmpty());
    if (!heldHidden || !(w.listed || w.early) || guardedByPolicy(w) != true || requests_.outstanding(w, now))
        return;
    qCDebug(lcX11()) << "window" << w.id << "shown while hidden: iconified again";
    requests_.askIconic(w, now);
    // Out with this turn's flush; the guard still hears of the activation, and asks nothing
    // more of a window already asked for.
}

void X11Workspace::setGuardPolicy(const GuardPolicy& policy) {
    policy_ = policy;
    settleAll_ = true;
    if (refresh())
        scheduleFlush();
}

// Unknown (no policy, or the window matches no application yet): its flags stay as they are.
std::optional<bool> X11Workspace::guardedByPolicy(const Window& w) const {
    if (!policy_)
        return std::nullopt;
    if (!policy_->enabled())
        return false;
    if (w.matches.isEmpty())
        return std::nullopt;
    return policy_->guardsAny(w.matches);
}

QString X11Workspace::guardedAs(const Window& w) const {
    for (const QString& id : w.matches)
        if (policy_ && policy_->guards(id))
            return id;
    return {};
}

void X11Workspace::enforce(Window& w, qint64 now) {
    if (!shows(w) || !(w.listed || w.early) || guardedByPolicy(w) != true || requests_.outstanding(w, now))
        return;
    qCDebug(lcX11()) << "window" << w.id << "of a guarded application launched or brought to the front: iconified";
    w.hiddenAs = guardedAs(w);
    w.reassigned = false;
    requests_.askIconic(w, now);
    settleWindows_.append(w.id);
}

void X11Workspace::settleReassigned(Window& w) {
    const std::optional<bool> guarded = guardedByPolicy(w);
    w.reassigned = false;
    if (guarded == false && policy_ && policy_->enabled()) {
        qCDebug(lcX11()) << "window" << w.id << "hidden for another application is not guarded: shown again";
        w.hiddenAs.reset();
        // Shown where it was, without the focus.
        requests_.askShown(w);
        return;
    }
    // It stays hidden, now as its new application's.
    w.hiddenAs = guarded == true ? guardedAs(w) : w.match;
}

void X11Workspace::settleStates() {
    const bool all = std::exchange(settleAll_, false);
    const QList<xcb_window_t> marked = std::exchange(settleWindows_, {});
    if (lost_ || !policy_)
        return;
    const qint64 now = QDeadlineTimer::current().deadline();
    auto settle = [&](Window& w) {
        if (!w.stateKnown)
            return;
        const std::optional<bool> guarded = guardedByPolicy(w);
        if (waitingForMap(w)) {
            settleUnmapped(w, guarded);
            return;
        }
        if (guarded == false && w.ownStart) {
            initialStates_.putBack(w);
            scheduleFlush();
        }
        // Shown after all: the flags added for its start go, for a window manager that minimises
        // no window that skips the task bar (mutter) would keep it on screen. They come back with
        // the minimising, asked for after it.
        if (std::exchange(w.shownDespiteStart, false) && !w.addedStates.isEmpty() && !w.iconic) {
            for (xcb_atom_t flag : w.addedStates)
                w.netStates.removeAll(flag);
            taskBarFlags_.release(w);
            scheduleFlush();
        }
        // A withdrawn window is the client's to change; it is looked at again once mapped.
        if (!(w.listed || w.early) || w.withdrawn)
            return;
        if (guarded == true && (w.iconic || requests_.outstanding(w, now))) {
            if (taskBarFlags_.holdOff(w, requests_.unanswered(w.statesAskedAt, now), now))
                scheduleFlush();
        } else if (guarded == false && !w.addedStates.isEmpty()) {
            taskBarFlags_.release(w);
            scheduleFlush();
        }
    };
    if (all) {
        for (auto& [id, w] : cache_.all())
            settle(*w);
    } else {
        for (xcb_window_t id : marked)
            if (Window* w = find(id))
                settle(*w);
    }
}

// Not mapped and not the window manager's: what it reads of the window when the client maps it
// is what the window says now (ICCCM 4.1.2.4, 4.1.4; EWMH _NET_WM_STATE).
bool X11Workspace::waitingForMap(const Window& w) const {
    return w.identityKnown && !w.listed && !w.early && w.mapState == XCB_MAP_STATE_UNMAPPED
           && (!w.wmState || *w.wmState == XCB_ICCCM_WM_STATE_WITHDRAWN) && !cache_.isFrame(w.id);
}

void X11Workspace::settleUnmapped(Window& w, std::optional<bool> guarded) {
    // Only what the window itself names: a window known only through its process, or named
    // after it is shown, is minimised once the window manager has it, as any other.
    if (guarded == true && w.ownEvidence && !initialStateIgnored_) {
        initialStates_.hold(w, guardedAs(w));
        taskBarFlags_.holdOffUnmapped(w);
    } else if (guarded == false) {
        if (w.ownStart)
            initialStates_.putBack(w);
        if (!w.addedStates.isEmpty())
            taskBarFlags_.releaseUnmapped(w);
        scheduleFlush();
    }
}

void X11Workspace::scheduleRematch(qint64 afterMs) {
    if (rematchScheduled_ || lost_)
        return;
    rematchScheduled_ = true;
    QTimer::singleShot(int(std::max<qint64>(1, afterMs)), this, [this] {
        rematchScheduled_ = false;
        if (lost_)
            return;
        rematchDue_ = true;
        turn();
    });
}

std::optional<QList<OnScreenWindow>> X11Workspace::onScreenWindows() {
    if (!refresh())
        return std::nullopt;
    QList<OnScreenWindow> result;
    // Front to back: windows not yet listed are the newest, so on top.
    std::vector<Window*> order = managed();
    std::reverse(order.begin(), order.end());
    for (const Window* w : order) {
        if (!w->viewable || w->iconic)
            continue;
        const bool here = !w->desktop || *w->desktop == AllDesktops || *w->desktop == currentDesktop_ || w->sticky;
        if (!here)
            continue;
        // A window that may be any of several applications is on screen for each of them.
        for (const RunningApplication& owner : matching_.instancesOf(*w)) {
            OnScreenWindow window;
            window.ordinary = w->ordinary;
            if (w->pid > 0)
                window.pid = w->pid;
            window.opacity = w->opacity;
            window.owner = owner;
            result.append(window);
        }
    }
    return result;
}
