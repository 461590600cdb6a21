// Measurements of the X11 window guard, run by run.sh under Xvfb + openbox.
//   x11_bench guard            guard class BenchWin until killed (prints "ready")
//   x11_bench hideall N        hideAll of N windows of one class vs xdotool windowminimize
//   x11_bench count N...       countVisible over N windows: wall time and X round trips
//   x11_bench idle N SECONDS   CPU used while guarding with N windows open
#include "guard/WindowGuardService.h"
#include "platform/linux/X11Workspace.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <cstdio>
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
            if (r && xcb_get_property_value_length(r.get()) >= 4 && *static_cast<quint32*>(xcb_get_property_value(r.get())) == 3)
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
        waitUntil([&] { return watcher.countIconic(windows.ids) == 0 && workspace->runningApplications("benchmany").size() == 1
                               && !workspace->isHidden(workspace->runningApplications("benchmany").first()); });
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
           n, median(ours), median(call), (unsigned long long)(trips / 5), median(xdotool), median(xdotool) / median(ours));
    return 0;
}

int countMode(const QList<int>& sizes) {
    for (int n : sizes) {
        auto workspace = makeWorkspace();
        WindowGuardService guard(*workspace);
        Windows windows(n, "BenchMany");
        waitUntil([&] { return guard.countVisible({"benchmany"}) == 1 && workspace->onScreenWindows()->size() >= n; }, 120000);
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
            printf("countVisible over %3d windows, %s cache: %.3f ms per call, %.1f X round trips per call (result %d)\n", n,
                   cold ? "cold" : "warm", t.nsecsElapsed() / 1e6 / reps, double(workspace->roundTrips() - before) / reps,
                   result);
        }
    }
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
    printf("idle guarding %d windows for %d s: %.1f ms CPU (%.4f%% of one core), %llu X round trips\n", n, seconds, cpuMs,
           100.0 * cpuMs / wall.elapsed(), (unsigned long long)workspace->roundTrips());
    return 0;
}

} // namespace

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
    if (mode == "idle")
        return idleMode(args.value(1, "50").toInt(), args.value(2, "60").toInt());
    fprintf(stderr, "usage: x11_bench guard | hideall N | count N... | idle N SECONDS\n");
    return 2;
}
