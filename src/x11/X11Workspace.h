#pragma once

#include "desktopfile/DesktopAppInfo.h"
#include "platform/Workspace.h"
#include "session/ProcessInspector.h"
#include "x11/HideRequests.h"
#include "x11/InitialStateHold.h"
#include "x11/TaskBarFlags.h"
#include "x11/WindowCache.h"
#include "x11/WindowMatching.h"
#include "x11/WindowReads.h"
#include "x11/X11Connection.h"
#include "x11/X11Window.h"

#include <QHash>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QStringList>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <vector>

class QSocketNotifier;

// The workspace of an X11 desktop run by an EWMH window manager. Applications are the managed
// top-level windows (_NET_CLIENT_LIST) matched to desktop entries and grouped by process.
//
// Window state is cached and kept current from X events: each event marks what it touched as
// stale, and every stale window is read in one batch (all requests sent, then all replies read).
// Batches that events call for are read as their replies arrive, without waiting; a query waits
// only for what is stale or still on its way, so it costs at most two round trips however many
// windows exist, and none when nothing changed.
//
// A new top-level window is watched from its creation: when its own properties name a guarded
// application before it is mapped, its WM_HINTS are given IconicState as the initial state (and
// its _NET_WM_STATE the task bar and pager flags), so the window manager takes it on minimised
// and never shows it. The client's own initial state goes back once the Guard no longer covers it.
// A window the window manager shows all the same (one that ignores the initial state, a client
// that mapped too soon), and a hidden guarded window shown again, is asked to iconify in the turn
// its map is reported.
//
// Its parts (this folder): the window cache (WindowCache, X11Window), identity and
// matching (WindowMatching), hide requests and their answers (HideRequests), and what a guarded
// window is given before and while hidden (InitialStateHold, TaskBarFlags). This class reads the
// server and decides.
class X11Workspace final : public Workspace {
    Q_OBJECT
public:
    using AppsProvider = std::function<QList<DesktopAppInfo>()>;

    X11Workspace(std::unique_ptr<X11Connection> connection, AppsProvider apps,
                 std::unique_ptr<ProcessInspector> processes = std::make_unique<ProcFsInspector>(),
                 QObject* parent = nullptr);
    ~X11Workspace() override;

    bool canHideWindows() const override { return !lost_; }
    QList<RunningApplication> runningApplications(const QString& desktopId) override;
    std::optional<RunningApplication> runningApplication(qint64 pid) override;
    bool isHidden(const RunningApplication& app) override;
    void hide(const RunningApplication& app) override;
    std::optional<QList<OnScreenWindow>> onScreenWindows() override;
    // The Guard: a guarded window is iconified on its launch, activation or shown again; a
    // window hidden for a guarded application also leaves the task bar and the pager while its
    // application stays guarded; what was added for that is taken back once it is not (Guard
    // off, application no longer guarded, this workspace gone).
    void setGuardPolicy(const GuardPolicy& policy) override;
    // Reads the installed applications again, then matches every window afresh.
    void applicationsChanged() override;

    quint64 roundTrips() const { return conn_ ? conn_->roundTrips() : 0; }
    // Iconify requests sent to the window manager so far.
    quint64 hideRequests() const { return requests_.sent(); }
    // Forgets all cached window state, as if every window had changed (for measurements).
    void invalidateCache();

    // How long a window with no evidence of its own, in a process showing several applications,
    // is given to name its application before it counts as any of them.
    static constexpr int GenericClassWaitMs = WindowMatching::GenericClassWaitMs;
    static constexpr int UnansweredRequestMs = HideRequests::UnansweredMs;

private:
    static constexpr uint32_t ClientEvents = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;

    using Window = X11Window;

    // Events: each marks what it touched as stale; the next query reads it.
    void onReadable();
    // Handles every event xcb holds; with readSocket, also those waiting in the socket.
    bool drainEvents(bool readSocket);
    void handle(const xcb_generic_event_t* event);
    void onPropertyNotify(const xcb_property_notify_event_t& e);
    void onRootPropertyNotify(xcb_atom_t atom);
    void onCreateNotify(const xcb_create_notify_event_t& e);
    void onMapChange(const xcb_map_notify_event_t& e, bool mapped);
    void onReparentNotify(const xcb_reparent_notify_event_t& e);
    void onDestroyNotify(const xcb_destroy_notify_event_t& e);
    void scheduleDispatch();
    void scheduleFlush();
    void dispatchPending();
    // A guarded window last read as iconic, or held to start iconic, is being shown (a task
    // bar's click, the client's own map): minimised again at once, in the event's turn, before
    // any reading.
    void hideShownAgain(Window& w);
    // Adds the task bar and pager flags to hidden guarded windows, takes them back from windows
    // no longer guarded; every window when the policy changed, else those marked.
    void settleStates();
    std::optional<bool> guardedByPolicy(const Window& w) const;
    // The application a guarded window is hidden for: the likeliest of its guarded ones.
    QString guardedAs(const Window& w) const;
    // A window launched or brought to the front: iconified when the policy guards it and it shows.
    void enforce(Window& w, qint64 now);
    // A window hidden for one application that names another: kept hidden when the policy
    // guards it, shown again (without the focus) when the Guard is on and does not.
    void settleReassigned(Window& w);

    // Before a window is mapped: holds it to start iconic and off the lists while guarded, puts
    // back what was changed once it is not.
    void settleUnmapped(Window& w, std::optional<bool> guarded);
    bool waitingForMap(const Window& w) const;

    // Windows an earlier run held to start iconic that are not mapped now: the window manager
    // lists none of them, and each would start iconic whatever the Guard says.
    void findHeldWindows();
    // Reads what is stale and waits for every answer on its way.
    bool refresh();
    // Takes in what the server has sent and asks for what is stale, without waiting.
    void turn();
    // What follows a reading: matching, the flags, the reports.
    bool settleTurn();
    // One batch: the lists if stale, and every stale window.
    void sendReads();
    // Takes in every batch whose replies are all in; with wait, every batch.
    void takeReplies(bool wait);
    void takeBatch(ReadBatch& batch);
    bool readList(const ListRequests& requests);
    WindowRequests sendRequests(const Window& w, bool identity);
    void discardRequests(const WindowRequests& requests, bool identity);
    bool readState(Window& w, const WindowRequests& requests);  // false: the window is gone
    void readIdentity(Window& w, const WindowRequests& requests);
    qint64 readClientPid(const WindowRequests& requests);
    void rematch();
    void connectionLost();

    Window* find(xcb_window_t id);
    void markStale(Window& w, bool identity);
    void becomeManaged(Window& w);
    void forget(xcb_window_t id);
    // The windows the window manager manages: listed ones bottom to top, then newly managed ones.
    std::vector<Window*> managed();
    bool shows(const Window& w) const;
    void scheduleRematch(qint64 afterMs);

    std::unique_ptr<X11Connection> conn_;
    // What a guarded window is given before and while it is hidden: its initial state, and the
    // task bar and pager flags.
    InitialStateHold initialStates_;
    TaskBarFlags taskBarFlags_;
    HideRequests requests_;
    AppsProvider appsProvider_;
    QSocketNotifier* notifier_ = nullptr;
    bool lost_ = false;

    std::deque<ReadBatch> inFlight_;  // sent, oldest first
    bool listChanged_ = false;        // since the last match
    bool identityChanged_ = false;
    bool managedChanged_ = false;
    WindowCache cache_;
    WindowMatching matching_;
    xcb_window_t active_ = XCB_NONE;
    quint32 currentDesktop_ = 0;

    bool rematchDue_ = false;
    bool rematchScheduled_ = false;
    QList<xcb_window_t> reassignedWindows_;

    bool listStale_ = true;
    bool needsRefresh_ = false;
    bool starting_ = true;  // windows found at start are not launches
    QList<xcb_window_t> launched_;
    bool activeChanged_ = false;  // _NET_ACTIVE_WINDOW changed, not read yet
    bool activated_ = false;      // read since: the active window is to be reported
    bool dispatchScheduled_ = false;
    bool flushScheduled_ = false;
    QList<xcb_window_t> reactivated_;
    QList<xcb_window_t> shownChanged_;

    // Windows held to start iconic and taken on shown all the same, one after another: two, and
    // this window manager ignores the initial state; new windows are then minimised once shown.
    int startsIgnoredInARow_ = 0;
    bool initialStateIgnored_ = false;

    // The Guard as last handed; until then, no window's flags are touched.
    std::optional<GuardPolicy> policy_;
    bool settleAll_ = false;
    QList<xcb_window_t> settleWindows_;
    quint32 eventSequence_ = 0;  // of the event being handled: our last request the server had read
};
