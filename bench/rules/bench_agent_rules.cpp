// Times the rules handed to an agent inside the compositor (KWin, GNOME Shell) whenever the
// Guard or its list changes, on the main thread: 1,000, 10,000 and 100,000 guarded IDs against
// 2,000 installed applications, against merely putting the same IDs into a set.
//   Usage: bench_agent_rules [runs] [most guarded IDs]
#include "desktopfile/WaylandAppIdMatcher.h"

#include <QSet>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <limits>

namespace {

// Shaped like a desktop: reverse-DNS IDs, half with a StartupWMClass, some classes shared, some
// IDs differing only in case, a tenth not shown.
QList<DesktopAppInfo> installed(int count) {
    QList<DesktopAppInfo> apps;
    for (int n = 0; n < count; ++n) {
        DesktopAppInfo app;
        app.id =
            n % 50 == 1 ? QStringLiteral("ORG.example.App%1").arg(n - 1) : QStringLiteral("org.example.App%1").arg(n);
        if (n % 2 == 0)
            app.startupWMClass = QStringLiteral("AppClass%1").arg(n % 300 == 0 ? 0 : n);
        app.execProgram = QStringLiteral("app%1").arg(n);
        app.shown = n % 10 != 0;
        apps.append(app);
    }
    return apps;
}

// Half of the installed applications, then IDs no installed entry has (removed applications,
// or a list brought from elsewhere).
QStringList guardedIds(const QList<DesktopAppInfo>& apps, int count) {
    QStringList ids;
    for (int n = 0; n < count; ++n)
        ids << (n < apps.size() / 2 ? apps.at(n * 2).id : QStringLiteral("org.example.Removed%1").arg(n));
    return ids;
}

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The best of the runs, in CPU time of this thread: on a shared machine the wall clock of a run
// longer than a time slice measures the other processes too.
double bestMs(int runs, const std::function<void()>& work) {
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < runs; ++i) {
        const double start = threadCpuMs();
        work();
        best = std::min(best, threadCpuMs() - start);
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const int most = argc > 2 ? atoi(argv[2]) : 100000;
    const QList<DesktopAppInfo> apps = installed(2000);
    std::printf("%-14s %12s %14s %10s %12s\n", "guarded IDs", "rules (ms)", "set only (ms)", "ratio", "rule ids");
    for (const int count : {1000, 10000, 100000}) {
        if (count > most)
            break;
        const QStringList guarded = guardedIds(apps, count);
        AgentRules rules;
        const double ms = bestMs(runs, [&] { rules = agentRules(guarded, apps); });
        qsizetype sink = 0;
        const double floor = bestMs(runs, [&] { sink += QSet<QString>(guarded.cbegin(), guarded.cend()).size(); });
        std::printf("%-14d %12.2f %14.2f %9.1fx %12lld\n", count, ms, floor, ms / floor,
                    static_cast<long long>(rules.hide.size() + rules.keep.size() + rules.folded.size() + 0 * sink));
    }
    return 0;
}
