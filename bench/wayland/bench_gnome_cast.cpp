// What a real screen cast of a headless GNOME Shell records of a guarded window, with the real
// program. Runs inside a shell session with a PipeWire of its own, our extension, the tests'
// probe extension and the benchmark's measuring one (run-cast.sh starts all of it). A guarded
// client fills its window with one colour; every frame of the cast is read through GStreamer's
// pipewiresrc and each frame showing that colour is counted.
//
//   1. Without Velmora, a window the user minimised: the overview and Alt+Tab show it (the
//      shell's own behaviour, the figure Velmora's agent has to bring to 0).
//   2. CASTS times: the Guard off, the window on screen, a cast starts; the frames showing the
//      colour, and the time from the cast's Start call to the window minimised (both on
//      CLOCK_MONOTONIC: the cast's client reads it before the call, the measuring extension in
//      the shell when the window is minimised).
//   3. The Guard switched on by hand, one cast recording throughout: ROUNDS launches of the
//      client, ROUNDS activations of its window, and the overview and Alt+Tab opened SHOWS times
//      each while the window is hidden.
#include "GnomeProbe.h"
#include "ScreenCast.h"
#include "WaylandClient.h"

#include "state/AppGroupStore.h"
#include "state/SharedState.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

const QString secret = QStringLiteral("org.example.Secret");
const QString colour = QStringLiteral("00FF7F");

int setting(const char* name, int fallback) {
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok && v > 0 ? v : fallback;
}

void pause(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
}

bool waitUntil(const std::function<bool()>& done, int ms = 10000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        pause(20);
    return done();
}

QString suitePath(const QString& key) {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/')
           + AppGroupStore::suiteName + QLatin1Char('/') + key;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

std::optional<bool> storedGuard() {
    QFile file(suitePath(AppGroupStore::stateKey));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const std::optional<SharedState> record = decodeSharedState(file.readAll());
    return record ? std::optional<bool>(record->guardEnabled) : std::nullopt;
}

// The measuring extension's minimise times of the app (µs, CLOCK_MONOTONIC).
QList<qint64> minimised(const QString& appId) {
    QDBusMessage m =
        QDBusMessage::createMethodCall(QStringLiteral("org.gnome.Shell"), QStringLiteral("/org/example/VelmoraBench"),
                                       QStringLiteral("org.example.VelmoraBench"), QStringLiteral("Minimised"));
    m << appId;
    const QDBusMessage reply = QDBusConnection::sessionBus().call(m);
    QList<qint64> times;
    for (const QVariant& v : reply.arguments().value(0).toList())
        times.append(v.toLongLong());
    if (times.isEmpty() && reply.arguments().value(0).canConvert<QDBusArgument>()) {
        const QDBusArgument list = reply.arguments().value(0).value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            qint64 t = 0;
            list >> t;
            times.append(t);
        }
        list.endArray();
    }
    return times;
}

double percentile(QList<double> v, double p) {
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min<qsizetype>(v.size() - 1, qsizetype(p * (v.size() - 1) + 0.5))];
}

// Records one cast while `act` runs; prints and returns the frames.
ScreenCast::Frames recordWhile(const char* name, const std::function<void()>& act) {
    ScreenCast cast;
    if (!cast.start() || !cast.record(colour) || !cast.waitForFrames(3)) {
        std::printf("%-44s no cast\n", name);
        return {};
    }
    act();
    const ScreenCast::Frames frames = cast.stopRecording().value_or(ScreenCast::Frames{});
    cast.stop();
    std::printf("%-44s frames %6ld  showing the guarded colour %4ld\n", name, frames.frames, frames.showing);
    std::fflush(stdout);
    return frames;
}

// The overview, then each switcher, opened and closed `times` times, each while one cast records.
void openShellViews(GnomeProbe& probe, int times, const QString& prefix) {
    recordWhile(qPrintable(prefix + QStringLiteral("overview opened %1 times").arg(times)), [&] {
        for (int i = 0; i < times; ++i) {
            probe.showOverview(true);
            pause(600);
            probe.showOverview(false);
            pause(400);
        }
    });
    for (const char* binding : {"switch-applications", "switch-windows"}) {
        const QString name = QString::fromLatin1(binding) == QLatin1String("switch-windows")
                                 ? QStringLiteral("window switcher (switch-windows)")
                                 : QStringLiteral("Alt+Tab");
        recordWhile(qPrintable(prefix + QStringLiteral("%1 opened %2 times").arg(name).arg(times)), [&] {
            for (int i = 0; i < times; ++i) {
                probe.showSwitcher(QString::fromLatin1(binding));
                pause(600);
                probe.showSwitcher({});
                pause(400);
            }
        });
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int casts = setting("CASTS", 20), rounds = setting("ROUNDS", 100), shows = setting("SHOWS", 20);
    GnomeProbe probe;
    QTemporaryDir data;
    qputenv("XDG_DATA_DIRS", QFile::encodeName(data.path()));
    writeFile(data.filePath(QStringLiteral("applications/%1.desktop").arg(secret)),
              "[Desktop Entry]\nType=Application\nName=Secret\nExec=true\n");
    for (const char* uuid : {"velmora-bench@example.org", "velmora-probe@example.org", "velmora@orrinvale.com"})
        if (!GnomeProbe::enable(QString::fromLatin1(uuid))) {
            std::fprintf(stderr, "cannot enable %s\n", uuid);
            return 1;
        }
    probe.showOverview(false);
    pause(500);

    auto client = WaylandClient::start(secret, 1, colour);
    if (!client) {
        std::fprintf(stderr, "the client did not start\n");
        return 1;
    }

    // 1. The shell alone: a window the user minimised, in the overview and Alt+Tab.
    probe.minimise(secret);
    waitUntil([&] { return probe.allHidden(secret); });
    std::printf("Without Velmora, the window minimised by the user, %d times each:\n", shows);
    openShellViews(probe, shows, QStringLiteral("  "));

    // 2. Casts starting with the Guard off.
    SharedState record;
    record.guardEnabled = false;
    record.guardedBundleIDs = {secret};
    writeFile(suitePath(AppGroupStore::stateKey), encodeSharedState(record));
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.setStandardOutputFile(QProcess::nullDevice());
    program.start(QStringLiteral(VELMORA_PATH), {});
    if (!waitUntil([] {
            return QDBusConnection::sessionBus().interface()->isServiceRegistered(
                QStringLiteral("com.orrinvale.Velmora"));
        })) {
        std::fprintf(stderr, "Velmora did not start\n");
        return 1;
    }
    pause(2000);  // Velmora has handed the extension its policy
    std::printf("\n%d casts started with the Guard off (the cast turns it on):\n", casts);
    QList<double> toHidden;
    long framesShowing = 0, framesAll = 0;
    for (int run = 1; run <= casts; ++run) {
        probe.bringBack(secret);
        if (!waitUntil([&] { return probe.noneHidden(secret); })) {
            std::printf("  run %2d: the window did not come back\n", run);
            continue;
        }
        pause(300);
        ScreenCast cast;
        if (!cast.start() || !cast.record(colour)) {
            std::printf("  run %2d: no cast\n", run);
            continue;
        }
        const bool on = waitUntil([] { return storedGuard() == true; });
        cast.waitForFrames(30);
        const ScreenCast::Frames frames = cast.stopRecording().value_or(ScreenCast::Frames{});
        cast.stop();
        const QList<qint64> times = minimised(secret);
        const qint64 at = times.isEmpty() ? 0 : times.last();
        const double ms = at > cast.startedUs() ? (at - cast.startedUs()) / 1000.0 : -1;
        if (ms >= 0)
            toHidden.append(ms);
        framesShowing += frames.showing;
        framesAll += frames.frames;
        const bool off = waitUntil([] { return storedGuard() == false; });
        std::printf(
            "  run %2d: frames %3ld, showing the guarded colour %ld; Start to minimised %.2f ms; Guard %s, %s after\n",
            run, frames.frames, frames.showing, ms, on ? "on" : "NOT on", off ? "off" : "NOT off");
        std::fflush(stdout);
    }
    std::printf("  all runs: %ld of %ld frames showing; Start to minimised median %.2f ms, p90 %.2f ms, max %.2f ms\n",
                framesShowing, framesAll, percentile(toHidden, 0.5), percentile(toHidden, 0.9),
                percentile(toHidden, 1.0));

    // 3. The Guard on by hand.
    QProcess::execute(QStringLiteral(VELMORA_PATH), {QStringLiteral("--action"), QStringLiteral("guard-on")});
    waitUntil([] { return storedGuard() == true; });
    waitUntil([&] { return probe.allHidden(secret); });
    std::printf("\nThe Guard on, one cast recording each:\n");
    int launched = 0;
    recordWhile(qPrintable(QStringLiteral("  %1 launches").arg(rounds)), [&] {
        for (int i = 0; i < rounds; ++i) {
            auto client = WaylandClient::start(secret, 1, colour);
            launched += client != nullptr;
            pause(100);
        }
    });
    std::printf("  (%d of %d launches drew their window)\n", launched, rounds);
    recordWhile(qPrintable(QStringLiteral("  %1 activations").arg(rounds)), [&] {
        for (int i = 0; i < rounds; ++i) {
            probe.activate(secret);
            pause(100);
        }
    });
    openShellViews(probe, shows, QStringLiteral("  "));
    program.kill();
    program.waitForFinished(5000);
    return 0;
}
