// From a screen cast's node being asked for on a private PipeWire daemon to the Guard being on,
// through the real detector and the real service (its store and window guard on fakes):
//   bench_share_to_guard [runs]        (default 50)
// The start is the helper's CLOCK_MONOTONIC right before it connects its stream (the node is made
// during that call); the end is the service's guardEnabledChanged(true), on the same clock.
#include "service/ServiceFixture.h"
#include "sharing/PipeWireProcesses.h"
#include "sharing/PipeWireShareDetector.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {

qint64 monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Runs the event loop (asleep between checks) until the condition holds.
bool waitFor(const std::function<bool()>& condition, int ms = 10000) {
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (condition())
            loop.quit();
    });
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    check.start(2);
    if (!condition())
        loop.exec();
    return condition();
}

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 50;
    QTemporaryDir runtime;
    PrivatePipeWire pipewire(runtime.path());
    if (!runtime.isValid() || !pipewire.start()) {
        std::fprintf(stderr, "bench_share_to_guard: the private PipeWire daemon did not start\n");
        return 1;
    }
    qputenv("PIPEWIRE_RUNTIME_DIR", runtime.path().toLocal8Bit());

    SharedState stored;
    stored.guardedBundleIDs = {QStringLiteral("org.example.Mail")};
    ServiceFixture f(stored);
    f.runVisible(QStringLiteral("org.example.Mail"), 100);
    f.service->start();
    PipeWireShareDetector detector(true);
    f.service->attachShareDetector(&detector);
    detector.start();
    if (!waitFor([&] { return detector.coverage() == ShareDetector::Coverage::Everything; })) {
        std::fprintf(stderr, "bench_share_to_guard: the detector did not connect: %s\n", qPrintable(detector.reason()));
        return 1;
    }

    qint64 guardOnAt = 0;
    QObject::connect(f.service.get(), &VelmoraService::guardEnabledChanged, [&](bool on) {
        if (on)
            guardOnAt = monotonicNs();
    });
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        guardOnAt = 0;
        FakeCast cast(QStringLiteral(FAKE_SCREEN_CAST_PATH), runtime.path());
        cast.start(QStringLiteral("meta-screen-cast-src"));
        if (!waitFor([&] { return guardOnAt != 0 && cast.connectNs() != 0; })) {
            std::fprintf(stderr, "bench_share_to_guard: run %d: the Guard did not go on\n", i + 1);
            return 1;
        }
        ms.push_back(double(guardOnAt - cast.connectNs()) / 1e6);
        cast.end();
        if (!waitFor([&] { return !f.service->guardEnabled(); })) {
            std::fprintf(stderr, "bench_share_to_guard: run %d: the Guard did not go off\n", i + 1);
            return 1;
        }
    }
    std::printf("cast node asked for -> Guard on, %d runs: median %.2f ms, p90 %.2f ms, min %.2f ms, max %.2f ms\n",
                runs, percentile(ms, 0.5), percentile(ms, 0.9), percentile(ms, 0.0), percentile(ms, 1.0));
    return 0;
}
