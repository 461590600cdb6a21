// Measurements of the X11 window guard, run by run.sh under Xvfb + openbox.
//   x11_bench guard            guard class BenchWin until killed (prints "ready")
//   x11_bench hideall N        hideAll of N windows of one class vs xdotool windowminimize
//   x11_bench count N...       countVisible over N windows: wall time and X round trips
//   x11_bench idle N SECONDS   CPU used while guarding with N windows open
//   x11_bench flood N...       N windows of a guarded class at once, until all iconic, and the
//                              iconify requests the window manager received: opened while the
//                              guard runs, open before it starts, and the window manager's floor
//   x11_bench launches N RRGGBB [self]     N launches of a one-window client of that colour, each
//                                          waited for until iconic (self: it iconifies itself)
//   x11_bench xterm-launches N RRGGBB [self]  N launches of an xterm of class BenchWin in that
//                              colour, each waited for until iconic; self: it starts iconic
//                              itself (-iconic), the window manager's own floor
//   x11_bench compositing      whether a compositing manager runs on the screen
//   x11_bench activations N RRGGBB [self]  one such client, activated N times, each waited for
//                                          until shown and iconic again
#include "guard/WindowGuardService.h"
#include "x11/X11Workspace.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <poll.h>
#include <sys/resource.h>
#include <xcb/xcb_ewmh.h>

namespace {

QList<DesktopAppInfo> benchApps() {
    return {{"benchwin", "BenchWin", "", true, {}}, {"benchmany", "BenchMany", "", true, {}}};
}

std::unique_ptr<X11Workspace> makeWorkspace() {
    auto connection = X11Connection::open();
    if (!connection) {
        fprintf(stderr, "no X server\n");
        exit(1);
    }
    return std::make_unique<X11Workspace>(std::move(connection), benchApps);
}

// Runs the event loop until done() holds or the timeout passes.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 20000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// A client process holding N windows of one class.
struct Windows {
    QProcess process;
    QList<xcb_window_t> ids;
    Windows(int n, const QString& cls) {
        process.start(QStringLiteral(VELMORA_BENCH_CLIENT),
                      {"--class", cls.toLower() + "," + cls, "--windows", QString::number(n)});
        process.waitForStarted();
        QElapsedTimer t;
        t.start();
        while (!process.canReadLine() && t.elapsed() < 60000)
            process.waitForReadyRead(100);
        const QByteArray line = process.readLine().trimmed();
        for (const QByteArray& id : line.mid(6).split(' '))
            if (id.toUInt())
                ids.append(id.toUInt());
    }
    ~Windows() {
        process.kill();
        process.waitForFinished();
    }
};

// An independent watcher of the windows' WM_STATE.
class Watcher {
public:
    explicit Watcher(const QList<xcb_window_t>& ids) : conn_(X11Connection::open()) {
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        for (xcb_window_t w : ids)
            xcb_change_window_attributes(conn_->raw(), w, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(conn_->raw());
    }
    int countIconic(const QList<xcb_window_t>& ids) {
        std::vector<xcb_get_property_cookie_t> cookies;
        for (xcb_window_t w : ids)
            cookies.push_back(xcb_get_property(conn_->raw(), 0, w, conn_->wmState, conn_->wmState, 0, 2));
        int n = 0;
        for (auto c : cookies) {
            auto r = adoptReply(xcb_get_property_reply(conn_->raw(), c, nullptr));
            if (r && xcb_get_property_value_length(r.get()) >= 4
                && *static_cast<quint32*>(xcb_get_property_value(r.get())) == 3)
                ++n;
        }
        return n;
    }
    // Mapping an iconic window asks the window manager to show it again.
    void restore(const QList<xcb_window_t>& ids) {
        for (xcb_window_t w : ids)
            xcb_map_window(conn_->raw(), w);
        xcb_flush(conn_->raw());
    }
    // Waits (sleeping on the socket, so the window manager keeps the CPU) until all are iconic;
    // the time since `since` started.
    double msUntilAllIconic(const QList<xcb_window_t>& ids, QElapsedTimer& since) {
        while (countIconic(ids) < ids.size()) {
            if (since.elapsed() > 20000)
                return -1;
            xcb_generic_event_t* e = xcb_poll_for_event(conn_->raw());
            if (!e) {
                pollfd fd{xcb_get_file_descriptor(conn_->raw()), POLLIN, 0};
                poll(&fd, 1, 100);
            }
            free(e);
            while ((e = xcb_poll_for_event(conn_->raw())))
                free(e);
        }
        return since.nsecsElapsed() / 1e6;
    }

private:
    std::unique_ptr<X11Connection> conn_;
};

// Lets the window manager finish with the windows: runs the event loop until a whole second
// passes without the workspace having to ask the server anything.
void settle(X11Workspace& workspace) {
    for (quint64 seen = ~0ull; seen != workspace.roundTrips();) {
        seen = workspace.roundTrips();
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

// Guards "benchwin" as the service does with the Guard on: observing, everything hidden once,
// and the 2-second count on the given timer.
struct BenchGuardState final : GuardState {
    bool guardEnabled() const override { return true; }
    QStringList guardedBundleIDs() const override { return {QStringLiteral("benchwin")}; }
};
const BenchGuardState state;

void guardLikeTheService(WindowGuardService& guard, QTimer& poll) {
    guard.startObserving(state);
    guard.hideAll(state.guardedBundleIDs());
    QObject::connect(&poll, &QTimer::timeout, [&guard] { guard.countVisible(state.guardedBundleIDs()); });
    poll.start(2000);
}

int guardMode() {
    auto workspace = makeWorkspace();
    WindowGuardService guard(*workspace);
    QTimer poll;
    guardLikeTheService(guard, poll);
    printf("ready\n");
    fflush(stdout);
    return QCoreApplication::exec();
}

int hideAllMode(int n) {
    auto workspace = makeWorkspace();
    WindowGuardService guard(*workspace);
    Windows windows(n, "BenchMany");
    Watcher watcher(windows.ids);
    if (windows.ids.size() != n) {
        fprintf(stderr, "client did not open %d windows\n", n);
        return 1;
    }
    std::vector<double> ours, call, xdotool;
    quint64 trips = 0;
    for (int rep = 0; rep < 5; ++rep) {
        watcher.restore(windows.ids);
        waitUntil([&] {
            return watcher.countIconic(windows.ids) == 0 && workspace->runningApplications("benchmany").size() == 1
                   && !workspace->isHidden(workspace->runningApplications("benchmany").first());
        });
        const quint64 before = workspace->roundTrips();
        QElapsedTimer t;
        t.start();
        guard.hideAll({"benchmany"});
        trips += workspace->roundTrips() - before;
        QCoreApplication::processEvents();  // back in the event loop, the requests go out
        call.push_back(t.nsecsElapsed() / 1e6);
        ours.push_back(watcher.msUntilAllIconic(windows.ids, t));

        watcher.restore(windows.ids);
        waitUntil([&] { return watcher.countIconic(windows.ids) == 0; });
        QElapsedTimer x;
        x.start();
        QProcess::execute("xdotool", {"search", "--class", "BenchMany", "windowminimize", "%@"});
        xdotool.push_back(watcher.msUntilAllIconic(windows.ids, x));
    }
    printf("hide %d windows (median of 5, until all iconic): Velmora hideAll %.2f ms (the call itself %.3f ms, "
           "%llu round trips per call), xdotool %.2f ms, ratio %.1fx\n",
           n, median(ours), median(call), (unsigned long long)(trips / 5), median(xdotool),
           median(xdotool) / median(ours));
    return 0;
}

int countMode(const QList<int>& sizes) {
    for (int n : sizes) {
        auto workspace = makeWorkspace();
        WindowGuardService guard(*workspace);
        Windows windows(n, "BenchMany");
        waitUntil([&] { return guard.countVisible({"benchmany"}) == 1 && workspace->onScreenWindows()->size() >= n; },
                  120000);
        settle(*workspace);
        for (bool cold : {true, false}) {
            const int reps = 20;
            const quint64 before = workspace->roundTrips();
            QElapsedTimer t;
            t.start();
            int result = 0;
            for (int i = 0; i < reps; ++i) {
                if (cold)
                    workspace->invalidateCache();
                result = guard.countVisible({"benchmany"});
            }
            printf(
                "countVisible over %3d windows, %s cache: %.3f ms per call, %.1f X round trips per call (result %d)\n",
                n, cold ? "cold" : "warm", t.nsecsElapsed() / 1e6 / reps,
                double(workspace->roundTrips() - before) / reps, result);
        }
    }
    return 0;
}

// Every WM_CHANGE_STATE request the window manager receives, as it receives them (client
// messages to the root window), and the windows still not iconic.
class FloodWatch {
public:
    FloodWatch() : conn_(X11Connection::open()) {
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(conn_->raw(), conn_->root(), XCB_CW_EVENT_MASK, &mask);
        xcb_flush(conn_->raw());
    }
    int requests() {
        // A round trip first: everything the server sent before it is then read.
        free(xcb_get_input_focus_reply(conn_->raw(), xcb_get_input_focus(conn_->raw()), nullptr));
        while (xcb_generic_event_t* e = xcb_poll_for_event(conn_->raw())) {
            if ((e->response_type & ~0x80) == XCB_CLIENT_MESSAGE
                && reinterpret_cast<xcb_client_message_event_t*>(e)->type == conn_->wmChangeState)
                ++requests_;
            free(e);
        }
        return requests_;
    }
    // Waits, with the CPU left to the others, until every window is iconic (or normal, with
    // iconic false); ms since `since`, or -1 after the timeout. Long: openbox alone takes about
    // five minutes to take on 2,000 windows on a busy 2-core machine.
    double until(QList<xcb_window_t> remaining, bool iconic, QElapsedTimer& since, int timeoutMs = 900000) {
        const quint32 wanted = iconic ? 3 : 1;
        while (!remaining.isEmpty()) {
            if (since.elapsed() > timeoutMs)
                return -1;
            std::vector<xcb_get_property_cookie_t> cookies;
            for (xcb_window_t w : remaining)
                cookies.push_back(xcb_get_property(conn_->raw(), 0, w, conn_->wmState, conn_->wmState, 0, 2));
            QList<xcb_window_t> still;
            for (size_t i = 0; i < cookies.size(); ++i) {
                auto r = adoptReply(xcb_get_property_reply(conn_->raw(), cookies[i], nullptr));
                if (!r || xcb_get_property_value_length(r.get()) < 4
                    || *static_cast<quint32*>(xcb_get_property_value(r.get())) != wanted)
                    still.append(remaining[int(i)]);
            }
            remaining = still;
            requests();
            if (!remaining.isEmpty())
                QThread::msleep(20);
        }
        return since.nsecsElapsed() / 1e6;
    }

private:
    std::unique_ptr<X11Connection> conn_;
    int requests_ = 0;
};

// A client with n windows of the guarded class, answered as soon as they are mapped.
struct FloodClient {
    QProcess process;
    QList<xcb_window_t> ids;
    FloodClient(int n, const QStringList& extra) {
        process.start(QStringLiteral(VELMORA_BENCH_CLIENT),
                      QStringList{"--class", "benchwin,BenchWin", "--windows", QString::number(n), "--no-wait"}
                          + extra);
        process.waitForStarted();
        while (!process.canReadLine() && process.state() == QProcess::Running)
            process.waitForReadyRead(100);
        for (const QByteArray& id : process.readLine().trimmed().mid(6).split(' '))
            if (id.toUInt())
                ids.append(id.toUInt());
    }
    ~FloodClient() {
        process.kill();
        process.waitForFinished();
    }
};

// The guard in a process of its own, as in the program.
struct GuardProcess {
    QProcess process;
    GuardProcess() {
        process.start(QCoreApplication::applicationFilePath(), {"guard"});
        process.waitForStarted();
        while (!process.canReadLine() && process.state() == QProcess::Running)
            process.waitForReadyRead(100);
    }
    ~GuardProcess() {
        process.kill();
        process.waitForFinished();
    }
};

int floodMode(const QList<int>& sizes) {
    for (int n : sizes) {
        auto report = [n](const char* what, double ms, int requests) {
            printf("flood %5d windows, %-34s %9.1f ms until all iconic, %6d requests (%.2f per window)\n", n, what, ms,
                   requests, double(requests) / n);
            fflush(stdout);
        };
        {
            FloodWatch watch;
            GuardProcess guard;
            QElapsedTimer t;
            t.start();
            FloodClient client(n, {});
            const double ms = watch.until(client.ids, true, t);
            QThread::msleep(500);
            report("opened while the guard runs:", ms, watch.requests());
        }
        {
            FloodWatch watch;
            QElapsedTimer t;
            t.start();
            FloodClient client(n, {"--iconify-self"});
            const double ms = watch.until(client.ids, true, t);
            QThread::msleep(500);
            report("floor, each window iconifies itself:", ms, watch.requests());
        }
        // Every window open and shown first; then `hide` starts, and the clock with it.
        const auto openThenHide = [&](const char* label, const std::function<void(FloodClient&)>& hide) {
            FloodClient client(n, {});
            QElapsedTimer ready;
            ready.start();
            FloodWatch watch;
            watch.until(client.ids, false, ready);
            watch.requests();
            QElapsedTimer t;
            t.start();
            hide(client);
            const double ms = watch.until(client.ids, true, t);
            QThread::msleep(500);
            report(label, ms, watch.requests());
        };
        {
            std::unique_ptr<GuardProcess> guard;
            openThenHide("open before the guard starts:",
                         [&](FloodClient&) { guard = std::make_unique<GuardProcess>(); });
        }
        openThenHide("floor, the client iconifies all:", [](FloodClient& client) {
            client.process.write("iconify\n");
            client.process.waitForBytesWritten();
        });
    }
    return 0;
}

// WM_STATE of one window, read fresh.
quint32 wmStateOf(X11Connection& c, xcb_window_t w) {
    auto r = adoptReply(
        xcb_get_property_reply(c.raw(), xcb_get_property(c.raw(), 0, w, c.wmState, c.wmState, 0, 2), nullptr));
    return r && xcb_get_property_value_length(r.get()) >= 4 ? *static_cast<quint32*>(xcb_get_property_value(r.get()))
                                                            : 0;
}

// Polls until the window's WM_STATE is `state`; false after timeoutMs.
bool waitForState(X11Connection& c, xcb_window_t w, quint32 state, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    while (wmStateOf(c, w) != state) {
        if (t.elapsed() > timeoutMs)
            return false;
        QThread::usleep(500);
    }
    return true;
}

int launchesMode(int n, const QString& colour, bool self) {
    auto conn = X11Connection::open();
    int hidden = 0;
    for (int i = 0; i < n; ++i) {
        FloodClient client(1, QStringList{"--colour", colour} + (self ? QStringList{"--iconify-self"} : QStringList{}));
        if (!client.ids.isEmpty() && waitForState(*conn, client.ids.first(), 3, 2000))
            ++hidden;
        QThread::msleep(50);
    }
    printf("launches %d, hidden %d\n", n, hidden);
    return 0;
}

// The managed window of the process, once the window manager lists it.
xcb_window_t windowOfPid(X11Connection& c, qint64 pid) {
    xcb_ewmh_get_windows_reply_t list;
    if (!xcb_ewmh_get_client_list_reply(c.ewmh(), xcb_ewmh_get_client_list(c.ewmh(), 0), &list, nullptr))
        return XCB_NONE;
    xcb_window_t found = XCB_NONE;
    for (uint32_t i = 0; i < list.windows_len && !found; ++i) {
        uint32_t wmPid = 0;
        if (xcb_ewmh_get_wm_pid_reply(c.ewmh(), xcb_ewmh_get_wm_pid(c.ewmh(), list.windows[i]), &wmPid, nullptr)
            && wmPid == pid)
            found = list.windows[i];
    }
    xcb_ewmh_get_windows_reply_wipe(&list);
    return found;
}

int xtermLaunchesMode(int n, const QString& colour, bool self) {
    auto conn = X11Connection::open();
    int hidden = 0;
    for (int i = 0; i < n; ++i) {
        QProcess xterm;
        QStringList args{"-name", "benchwin", "-class", "BenchWin", "-bg", "#" + colour, "-geometry", "40x10+0+0"};
        if (self)
            args << "-iconic";
        xterm.start("xterm", args);
        xterm.waitForStarted();
        QElapsedTimer t;
        t.start();
        xcb_window_t w = XCB_NONE;
        while (!w && t.elapsed() < 5000) {
            w = windowOfPid(*conn, xterm.processId());
            if (!w)
                QThread::usleep(500);
        }
        if (w && waitForState(*conn, w, 3, 3000))
            ++hidden;
        xterm.kill();
        xterm.waitForFinished();
        QThread::msleep(50);
    }
    printf("launches %d, hidden %d\n", n, hidden);
    return 0;
}

int compositingMode() {
    auto conn = X11Connection::open();
    const QByteArray name = "_NET_WM_CM_S0";
    auto atom = adoptReply(
        xcb_intern_atom_reply(conn->raw(), xcb_intern_atom(conn->raw(), 0, name.size(), name.data()), nullptr));
    auto owner = adoptReply(
        xcb_get_selection_owner_reply(conn->raw(), xcb_get_selection_owner(conn->raw(), atom->atom), nullptr));
    printf("%s\n", owner && owner->owner != XCB_NONE ? "compositing" : "not compositing");
    return 0;
}

int activationsMode(int n, const QString& colour, bool self) {
    auto conn = X11Connection::open();
    FloodClient client(1, QStringList{"--colour", colour} + (self ? QStringList{"--iconify-self"} : QStringList{}));
    if (client.ids.isEmpty() || !waitForState(*conn, client.ids.first(), 3, 5000)) {
        fprintf(stderr, "the window was not hidden at launch\n");
        return 1;
    }
    const xcb_window_t w = client.ids.first();
    // Selected so the brief Normal between activation and the next hide is never missed.
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(conn->raw(), w, XCB_CW_EVENT_MASK, &mask);
    int hiddenAgain = 0;
    for (int i = 0; i < n; ++i) {
        xcb_client_message_event_t m{};
        m.response_type = XCB_CLIENT_MESSAGE;
        m.format = 32;
        m.window = w;
        m.type = conn->ewmh()->_NET_ACTIVE_WINDOW;
        m.data.data32[0] = 2;  // as a pager or task bar asks, for the user
        xcb_send_event(conn->raw(), 0, conn->root(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&m));
        xcb_flush(conn->raw());
        // Shown (seen as a WM_STATE change), then iconic again.
        QElapsedTimer t;
        t.start();
        bool changed = false;
        while (!changed && t.elapsed() < 2000) {
            while (xcb_generic_event_t* e = xcb_poll_for_event(conn->raw())) {
                changed = changed || (e->response_type & ~0x80) == XCB_PROPERTY_NOTIFY;
                free(e);
            }
            if (!changed)
                QThread::usleep(500);
        }
        if (waitForState(*conn, w, 3, 2000)) {
            ++hiddenAgain;
        } else {
            // Not hidden again (a hider that acts on new windows only): hidden here, so every
            // round starts alike.
            m.type = conn->wmChangeState;
            m.data.data32[0] = 3;
            xcb_send_event(conn->raw(), 0, conn->root(),
                           XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                           reinterpret_cast<const char*>(&m));
            xcb_flush(conn->raw());
            waitForState(*conn, w, 3, 2000);
        }
        while (xcb_generic_event_t* e = xcb_poll_for_event(conn->raw()))
            free(e);
        QThread::msleep(50);
    }
    printf("activations %d, hidden again %d\n", n, hiddenAgain);
    return 0;
}

int idleMode(int n, int seconds) {
    Windows windows(n, "BenchWin");
    auto workspace = makeWorkspace();
    WindowGuardService guard(*workspace);
    QTimer poll;
    guardLikeTheService(guard, poll);
    Watcher watcher(windows.ids);
    waitUntil([&] { return watcher.countIconic(windows.ids) == n; });
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    QElapsedTimer wall;
    wall.start();
    QTimer::singleShot(seconds * 1000, [] { QCoreApplication::quit(); });
    QCoreApplication::exec();
    getrusage(RUSAGE_SELF, &after);
    auto us = [](const timeval& tv) { return tv.tv_sec * 1e6 + tv.tv_usec; };
    const double cpuMs = (us(after.ru_utime) - us(before.ru_utime) + us(after.ru_stime) - us(before.ru_stime)) / 1000;
    printf("idle guarding %d windows for %d s: %.1f ms CPU (%.4f%% of one core), %llu X round trips\n", n, seconds,
           cpuMs, 100.0 * cpuMs / wall.elapsed(), (unsigned long long)workspace->roundTrips());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString mode = args.value(0);
    if (mode == "guard")
        return guardMode();
    if (mode == "hideall")
        return hideAllMode(args.value(1, "100").toInt());
    if (mode == "count") {
        QList<int> sizes;
        for (const QString& s : args.mid(1))
            sizes.append(s.toInt());
        return countMode(sizes.isEmpty() ? QList<int>{10, 100, 500} : sizes);
    }
    if (mode == "flood") {
        QList<int> sizes;
        for (const QString& s : args.mid(1))
            sizes.append(s.toInt());
        return floodMode(sizes.isEmpty() ? QList<int>{200, 500, 2000} : sizes);
    }
    if (mode == "launches" || mode == "activations") {
        const int n = args.value(1, "100").toInt();
        const QString colour = args.value(2, "00FF7F");
        const bool self = args.value(3) == "self";
        return mode == "launches" ? launchesMode(n, colour, self) : activationsMode(n, colour, self);
    }
    if (mode == "xterm-launches")
        return xtermLaunchesMode(args.value(1, "100").toInt(), args.value(2, "00FF7F"), args.value(3) == "self");
    if (mode == "compositing")
        return compositingMode();
    if (mode == "idle")
        return idleMode(args.value(1, "50").toInt(), args.value(2, "60").toInt());
    fprintf(stderr, "usage: x11_bench guard | hideall N | count N... | idle N SECONDS | flood N... | "
                    "launches|activations N RRGGBB [self]\n");
    return 2;
}
