// Hide on appearance under a real Wayland compositor (the session's: KWin or sway), with the
// guard set up as the service does: a guarded client is launched LAUNCHES times and for each of
// its windows we take, on the compositor's side:
//   KWin: whether the window was already minimised when KWin announced it (a measuring script
//         loaded after ours sees the window in the same handler run; a window minimised there
//         is never composited, so zero frames reach the output), and the milliseconds from the
//         announcement to minimised (Date.now(), millisecond resolution);
//   sway: microseconds from sway's "new" window event to its "move" event (the window reaching
//         the scratchpad), taken on an IPC connection of our own; the window is on the output
//         in between, as sway shows it before any client hears of it;
//   GNOME Shell: microseconds from the shell's window-created to minimised, and whether mutter
//         ever showed the window ('shown'; one minimised before that is never composited), taken
//         by a measuring extension of the benchmark's own (gnome-measure) loaded beside ours.
//         UNGUARDED=1 runs the same launches with nothing guarded: every window must be shown.
//         FOCUS_CHANGES=N (GNOME) then moves the focus N times between two unguarded windows and
//         gives the time the shell spent in our extension's handlers at each change.
#include "WaylandClient.h"

#include "desktops/WorkspaceChoice.h"
#include "guard/WindowGuardService.h"
#include "kwin/KWinWorkspace.h"
#include "sway/SwayWorkspace.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

const QString bench = QStringLiteral("org.example.Bench");

QList<DesktopAppInfo> installed() { return {{bench, {}, QStringLiteral("bench"), true, {}}}; }

bool waitUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    return done();
}

double percentile(QList<double> v, double p) {
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min<qsizetype>(v.size() - 1, qsizetype(p * (v.size() - 1) + 0.5))];
}

class KWinMeasure : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.example.VelmoraBench")
public:
    QList<double> latencies;
    int minimizedAtAnnouncement = 0;
    int announced = 0;

    bool load() {
        QDBusConnection::sessionBus().registerObject(QStringLiteral("/bench"), this,
                                                     QDBusConnection::ExportScriptableSlots);
        const QString path = dir_.filePath(QStringLiteral("measure.js"));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write("var svc = '" + QDBusConnection::sessionBus().baseService().toUtf8()
                + "';\n"
                  R"JS(
function watch(w) {
  if (String(w.desktopFileName) !== 'org.example.Bench') return;
  var t0 = Date.now();
  var at = w.minimized;
  if (at) { callDBus(svc, '/bench', 'org.example.VelmoraBench', 'window', '1', '0'); return; }
  var once = false;
  w.minimizedChanged.connect(function () {
    if (once || !w.minimized) return;
    once = true;
    callDBus(svc, '/bench', 'org.example.VelmoraBench', 'window', '0', String(Date.now() - t0));
  });
}
(workspace.windowAdded || workspace.clientAdded).connect(watch);
)JS");
        f.close();
        call(QStringLiteral("loadScript"), {path, QStringLiteral("velmora-bench-measure")});
        call(QStringLiteral("start"), {});
        return true;
    }

public slots:
    Q_SCRIPTABLE void window(const QString& minimizedAtAdded, const QString& ms) {
        ++announced;
        if (minimizedAtAdded == QLatin1String("1")) {
            ++minimizedAtAnnouncement;
            latencies.append(0);
        } else {
            latencies.append(ms.toDouble());
        }
    }

private:
    static void call(const QString& method, const QVariantList& args) {
        QDBusMessage m = QDBusMessage::createMethodCall(QStringLiteral("org.kde.KWin"), QStringLiteral("/Scripting"),
                                                        QStringLiteral("org.kde.kwin.Scripting"), method);
        m.setArguments(args);
        QDBusConnection::sessionBus().call(m);
    }
    QTemporaryDir dir_;
};

// The measuring extension's record of every window of the application.
class GnomeMeasure {
public:
    struct Window {
        bool minimised = false;
        bool shown = false;
        qint64 us = -1;
    };

    static bool enable() {
        QDBusMessage m = QDBusMessage::createMethodCall(
            QStringLiteral("org.gnome.Shell"), QStringLiteral("/org/gnome/Shell"),
            QStringLiteral("org.gnome.Shell.Extensions"), QStringLiteral("EnableExtension"));
        m << QStringLiteral("velmora-bench@example.org");
        const QDBusMessage reply = QDBusConnection::sessionBus().call(m);
        return reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toBool();
    }

    bool focus(const QString& appId) const {
        const QDBusMessage reply =
            QDBusConnection::sessionBus().call(call(QStringLiteral("Focus")) << appId, QDBus::Block, 2000);
        return reply.arguments().value(0).toBool();
    }
    QList<double> focusCosts() const {
        const QDBusMessage reply =
            QDBusConnection::sessionBus().call(call(QStringLiteral("FocusCosts")), QDBus::Block, 2000);
        QList<double> out;
        for (const qlonglong us : qdbus_cast<QList<qlonglong>>(reply.arguments().value(0)))
            out.append(double(us));
        return out;
    }
    static QDBusMessage call(const QString& method) {
        return QDBusMessage::createMethodCall(QStringLiteral("org.gnome.Shell"),
                                              QStringLiteral("/org/example/VelmoraBench"),
                                              QStringLiteral("org.example.VelmoraBench"), method);
    }

    QList<Window> results() const {
        QDBusMessage m = QDBusMessage::createMethodCall(
            QStringLiteral("org.gnome.Shell"), QStringLiteral("/org/example/VelmoraBench"),
            QStringLiteral("org.example.VelmoraBench"), QStringLiteral("Results"));
        m << bench;
        const QDBusMessage reply = QDBusConnection::sessionBus().call(m, QDBus::Block, 2000);
        QList<Window> out;
        if (reply.type() != QDBusMessage::ReplyMessage)
            return out;
        const QDBusArgument list = reply.arguments().value(0).value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            Window w;
            list.beginStructure();
            list >> w.minimised >> w.shown >> w.us;
            list.endStructure();
            out.append(w);
        }
        list.endArray();
        return out;
    }
};

// sway's window events on a connection of our own: "new" to "move" per container.
class SwayMeasure : public QObject {
public:
    QList<double> latencies;
    int announced = 0;

    bool connect(const QString& path) {
        socket_.connectToServer(path);
        if (!socket_.waitForConnected(2000))
            return false;
        QObject::connect(&socket_, &QLocalSocket::readyRead, this, [this] { read(); });
        socket_.write(SwayWorkspace::message(2, R"(["window"])"));
        clock_.start();
        return true;
    }

private:
    void read() {
        buffer_ += socket_.readAll();
        quint32 type = 0;
        QByteArray payload;
        while (SwayWorkspace::takeMessage(buffer_, type, payload)) {
            const QJsonObject e = QJsonDocument::fromJson(payload).object();
            const QJsonObject con = e.value(QLatin1String("container")).toObject();
            if (con.value(QLatin1String("app_id")).toString() != bench)
                continue;
            const qint64 id = con.value(QLatin1String("id")).toInteger();
            const QString change = e.value(QLatin1String("change")).toString();
            if (change == QLatin1String("new")) {
                ++announced;
                started_.insert(id, clock_.nsecsElapsed());
            } else if (change == QLatin1String("move") && started_.contains(id)) {
                latencies.append((clock_.nsecsElapsed() - started_.take(id)) / 1000.0);
            }
        }
    }
    QLocalSocket socket_;
    QByteArray buffer_;
    QElapsedTimer clock_;
    QHash<qint64, qint64> started_;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int launches = qEnvironmentVariableIntValue("LAUNCHES") > 0 ? qEnvironmentVariableIntValue("LAUNCHES") : 100;
    const WorkspaceBackend backend = chooseWorkspaceBackend(readSessionFacts());
    std::unique_ptr<Workspace> workspace = makeWaylandWorkspace(backend, installed);
    if (!workspace) {
        std::fprintf(stderr, "no Wayland backend in this session\n");
        return 1;
    }
    // GNOME: the measuring extension first, so it sees each window as soon as ours does, then
    // ours, enabled as the main window's Install does.
    GnomeMeasure gnome;
    if (backend == WorkspaceBackend::GnomeShell) {
        if (!GnomeMeasure::enable() || !workspace->installHidingSupport()
            || !waitUntil([&] { return workspace->canHideWindows(); }, 5000)) {
            std::fprintf(stderr, "GNOME Shell: the extensions did not start\n");
            return 1;
        }
    }
    // KWin: our script is loaded without waiting; the measuring one must come after it.
    if (auto* kwinWorkspace = dynamic_cast<KWinWorkspace*>(workspace.get());
        kwinWorkspace && !waitUntil([&] { return kwinWorkspace->isReady(); }, 5000)) {
        std::fprintf(stderr, "KWin: our script did not start\n");
        return 1;
    }
    // UNGUARDED=1 (GNOME): nothing guarded, to see that the measure catches a shown window.
    const bool unguarded = qEnvironmentVariableIntValue("UNGUARDED") == 1;
    struct Guarded : GuardState {
        bool on = true;
        bool guardEnabled() const override { return on; }
        QStringList guardedBundleIDs() const override { return on ? QStringList{bench} : QStringList{}; }
    } guarded;
    guarded.on = !unguarded;
    WindowGuardService guard(*workspace);
    guard.startObserving(guarded);
    guard.hideAll(guarded.guardedBundleIDs());

    KWinMeasure kwin;
    SwayMeasure sway;
    if (backend == WorkspaceBackend::KWin && !kwin.load())
        return 1;
    if (backend == WorkspaceBackend::Sway && !sway.connect(qEnvironmentVariable("SWAYSOCK")))
        return 1;
    QCoreApplication::processEvents();

    for (int i = 0; i < launches; ++i) {
        auto client = WaylandClient::start(bench);
        if (!client) {
            std::fprintf(stderr, "client %d did not start\n", i);
            return 1;
        }
        waitUntil(
            [&] {
                switch (backend) {
                case WorkspaceBackend::KWin:
                    return kwin.latencies.size() > i;
                case WorkspaceBackend::GnomeShell: {
                    const auto windows = gnome.results();
                    return windows.size() > i && (unguarded ? windows.last().shown : windows.last().minimised);
                }
                default:
                    return sway.latencies.size() > i;
                }
            },
            3000);
        if (backend == WorkspaceBackend::GnomeShell)
            waitUntil([] { return false; }, 50);  // time to be shown, were it going to be
        client.reset();
    }
    waitUntil([] { return false; }, 200);

    if (backend == WorkspaceBackend::KWin) {
        std::printf("KWin: %d launches, %d windows announced, %d already minimised when KWin announced them "
                    "(in the same announcement: zero frames), announcement to minimised: median %.0f ms, p95 %.0f ms, "
                    "max %.0f ms\n",
                    launches, kwin.announced, kwin.minimizedAtAnnouncement, percentile(kwin.latencies, 0.5),
                    percentile(kwin.latencies, 0.95), percentile(kwin.latencies, 1.0));
    } else if (backend == WorkspaceBackend::GnomeShell) {
        const QList<GnomeMeasure::Window> windows = gnome.results();
        QList<double> us;
        int minimised = 0, shown = 0, unseen = 0;
        for (const auto& w : windows) {
            minimised += w.minimised;
            shown += w.shown;
            unseen += w.minimised && !w.shown;
            if (w.minimised)
                us.append(double(w.us));
        }
        std::printf("GNOME Shell: %d launches, %lld windows created, %d minimised, %d ever shown "
                    "(%d hidden before they were shown: zero frames), created to minimised: median %.0f us, "
                    "p95 %.0f us, max %.0f us\n",
                    launches, qlonglong(windows.size()), minimised, shown, unseen, percentile(us, 0.5),
                    percentile(us, 0.95), percentile(us, 1.0));
        if (const int changes = qEnvironmentVariableIntValue("FOCUS_CHANGES"); changes > 0) {
            auto a = WaylandClient::start(QStringLiteral("org.example.FocusA"));
            auto b = WaylandClient::start(QStringLiteral("org.example.FocusB"));
            waitUntil([] { return false; }, 500);
            int moved = 0;
            for (int i = 0; i < changes; ++i)
                moved +=
                    gnome.focus(i % 2 ? QStringLiteral("org.example.FocusA") : QStringLiteral("org.example.FocusB"));
            const QList<double> costs = gnome.focusCosts();
            std::printf("GNOME Shell: %d focus changes asked, %d took, %lld measured; time in the agent's handlers "
                        "per change: median %.0f us, p95 %.0f us, max %.0f us\n",
                        changes, moved, qlonglong(costs.size()), percentile(costs, 0.5), percentile(costs, 0.95),
                        percentile(costs, 1.0));
        }
    } else {
        std::printf("sway: %d launches, %d windows announced, %lld moved to the scratchpad, new to moved: "
                    "median %.0f us, p95 %.0f us, max %.0f us (shown on the output in between)\n",
                    launches, sway.announced, qlonglong(sway.latencies.size()), percentile(sway.latencies, 0.5),
                    percentile(sway.latencies, 0.95), percentile(sway.latencies, 1.0));
    }
    return 0;
}

#include "bench_wayland.moc"
