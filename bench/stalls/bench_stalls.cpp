// The longest time the program's main thread goes without running its event loop, phase by phase:
// start, Guard on, a change of the guarded list, Guard off, opening and closing the tip, and the
// GNOME Install. Run beside late_peer, which answers the desktop's bus calls a second late; a
// wait on any of them would show here as a stall of about that second.
//   bench_stalls [settle-ms]        (default 2500: longer than the peer's delay)
// The real program's parts are built in this process (its composition root), on whatever desktop
// the environment describes; a 1 ms timer on the main thread measures the gaps between its turns.
#include "guard/VelmoraService.h"
#include "shell/VelmoraApp.h"
#include "support/OneTimeTipWindowCard.h"
#include "support/SupportConfig.h"
#include "support/TipPageProcess.h"
#include "support/Translations.h"
#include "theme/DarkAppearance.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

namespace {

struct Phase {
    const char* name;
    std::function<void()> action;
    int settleMs;
};

// The main thread's time on a CPU and waiting for one (the scheduler's own accounting).
struct Sched {
    qint64 cpu = 0;
    qint64 queued = 0;
};
Sched threadSched() {
    Sched s;
    if (FILE* f = std::fopen("/proc/thread-self/schedstat", "r")) {
        long long cpu = 0, queued = 0;
        if (std::fscanf(f, "%lld %lld", &cpu, &queued) == 2)
            s = {cpu, queued};
        std::fclose(f);
    }
    return s;
}

// Between two turns of the timer: the wall time (what a key press would wait), split into the
// main thread's CPU time, its time waiting for a CPU (a loaded machine), and the rest: asleep,
// which beyond the timer's millisecond is a wait on something else.
class StallMonitor {
public:
    StallMonitor() {
        tick_.setTimerType(Qt::PreciseTimer);
        tick_.setInterval(1);
        QObject::connect(&tick_, &QTimer::timeout, [this] {
            const qint64 now = clock_.nsecsElapsed();
            const Sched sched = threadSched();
            const qint64 wall = now - last_, cpu = sched.cpu - lastSched_.cpu;
            const qint64 asleep = wall - cpu - (sched.queued - lastSched_.queued);
            if (wall > worstWall_) {
                worstWall_ = wall;
                cpuOfWorstWall_ = cpu;
            }
            worstCpu_ = std::max(worstCpu_, cpu);
            worstAsleep_ = std::max(worstAsleep_, asleep);
            last_ = now;
            lastSched_ = sched;
        });
        clock_.start();
        tick_.start();
    }
    void restart() {
        last_ = clock_.nsecsElapsed();
        lastSched_ = threadSched();
        worstWall_ = cpuOfWorstWall_ = worstCpu_ = worstAsleep_ = 0;
    }
    // Less the timer's own millisecond.
    double worstWallMs() const { return std::max(0.0, double(worstWall_) / 1e6 - 1.0); }
    double cpuOfWorstWallMs() const { return double(cpuOfWorstWall_) / 1e6; }
    double worstCpuMs() const { return double(worstCpu_) / 1e6; }
    double worstAsleepMs() const { return std::max(0.0, double(worstAsleep_) / 1e6 - 1.0); }

private:
    QTimer tick_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    Sched lastSched_;
    qint64 worstWall_ = 0;
    qint64 cpuOfWorstWall_ = 0;
    qint64 worstCpu_ = 0;
    qint64 worstAsleep_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setQuitOnLastWindowClosed(false);  // the quit phase is measured too
    installTranslations(app);
    DarkAppearance::apply();
    const int settleMs = argc > 1 ? std::atoi(argv[1]) : 2500;

    StallMonitor monitor;
    std::unique_ptr<VelmoraApp> velmora;
    std::unique_ptr<OneTimeTipWindowCard> tip;
    double buildMs = 0;
    const std::vector<Phase> phases{
        {"start",
         [&] {
             QElapsedTimer built;
             built.start();
             velmora = std::make_unique<VelmoraApp>();
             velmora->launch();
             buildMs = double(built.nsecsElapsed()) / 1e6;
         },
         settleMs},
        {"Guard on", [&] { velmora->service().setGuardEnabled(true); }, settleMs},
        {"list change", [&] { velmora->service().addGuardedBundleID(QStringLiteral("org.example.BenchMail")); },
         settleMs},
        {"list change back", [&] { velmora->service().removeGuardedBundleID(QStringLiteral("org.example.BenchMail")); },
         settleMs},
        {"Guard off", [&] { velmora->service().setGuardEnabled(false); }, settleMs},
        {"tip open",
         [&] {
             SupportConfig config = SupportConfig::standard();
             config.tipService = QUrl(QStringLiteral("http://127.0.0.1:9"));  // nothing listens: no network needed
             tip = std::make_unique<OneTimeTipWindowCard>(nullptr, config, [](const QUrl&) {});
             tip->process()->setHelper(QStringLiteral(TIP_PAGE_HELPER));
             tip->show();
         },
         settleMs * 2},
        {"tip close", [&] { tip.reset(); }, settleMs},
        {"Install (GNOME)", [&] { velmora->service().installHidingSupport(); }, settleMs * 2},
        {"quit", [&] { velmora.reset(); }, 200},
    };

    std::size_t next = 0;
    std::function<void()> runNext = [&] {
        if (next > 0)
            std::printf("%-16s longest gap %6.1f ms (CPU %5.1f) | most CPU %5.1f ms | longest asleep %6.1f ms\n",
                        phases[next - 1].name, monitor.worstWallMs(), monitor.cpuOfWorstWallMs(), monitor.worstCpuMs(),
                        monitor.worstAsleepMs());
        if (next == 1)
            std::printf("%-16s %6.1f ms (building every part and showing the window, once)\n", "  building", buildMs);
        std::fflush(stdout);
        if (next == phases.size()) {
            QCoreApplication::quit();
            return;
        }
        const Phase& phase = phases[next++];
        QTimer::singleShot(0, [&, &phase = phase] {
            monitor.restart();
            phase.action();
            QTimer::singleShot(phase.settleMs, runNext);
        });
    };
    QTimer::singleShot(100, runNext);
    return app.exec();
}
