// What a wlr-screencopy recorder sees of a guarded window under a headless labwc, with the real
// program guarding it: grim, run again and again as fast as it goes (each run one frame of the
// whole output), while a guarded client that fills its window with one colour is launched
// LAUNCHES times (default 50). Each frame showing that colour is counted, and each launch that
// any frame caught on screen. UNGUARDED=1 runs the same launches with nothing guarded, as a check
// that the recorder sees a window that stays.
// Runs inside a labwc session (run-labwc.sh starts it from a Debian root).
#include "ToplevelProbe.h"
#include "WaylandClient.h"

#include "state/AppGroupStore.h"
#include "state/SharedState.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace {

const QString secret = QStringLiteral("org.example.Secret");
const QString colour = QStringLiteral("FF00FF");

bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// One grim frame (PPM): whether at least a few pixels have the colour; nothing when grim failed.
std::optional<bool> grabShows(unsigned char r, unsigned char g, unsigned char b) {
    FILE* grim = popen("grim -t ppm - 2>/dev/null", "r");
    if (!grim)
        return std::nullopt;
    std::vector<unsigned char> data;
    unsigned char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, grim)) > 0)
        data.insert(data.end(), buffer, buffer + n);
    if (pclose(grim) != 0 || data.size() < 16)
        return std::nullopt;
    // "P6\n<w> <h>\n255\n": the pixels follow the fourth whitespace-ended field.
    size_t at = 0;
    for (int fields = 0; fields < 4 && at < data.size(); ++at)
        if (data[at] == '\n' || data[at] == ' ')
            ++fields;
    int seen = 0;
    for (size_t i = at; i + 2 < data.size() && seen < 16; i += 3)
        seen += data[i] == r && data[i + 1] == g && data[i + 2] == b;
    return seen >= 16;
}

struct Frame {
    qint64 atMs;
    bool shows;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const bool unguarded = qEnvironmentVariableIntValue("UNGUARDED") == 1;
    const int launches = qEnvironmentVariableIsSet("LAUNCHES") ? qEnvironmentVariableIntValue("LAUNCHES") : 50;

    QTemporaryDir data;
    qputenv("XDG_DATA_DIRS", QFile::encodeName(data.path()));
    writeFile(data.filePath(QStringLiteral("applications/%1.desktop").arg(secret)),
              "[Desktop Entry]\nType=Application\nName=Secret\nExec=true\n");
    SharedState record;
    record.guardEnabled = !unguarded;
    record.guardedBundleIDs = unguarded ? QStringList{} : QStringList{secret};
    writeFile(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/')
                  + AppGroupStore::suiteName + QLatin1Char('/') + AppGroupStore::stateKey,
              encodeSharedState(record));

    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(VELMORA_PATH), {});
    if (!program.waitForStarted(5000)) {
        std::fprintf(stderr, "the program did not start\n");
        return 1;
    }
    // Started and guarding: it holds its bus name once its window exists.
    QElapsedTimer waited;
    waited.start();
    while (
        !QDBusConnection::sessionBus().interface()->isServiceRegistered(QStringLiteral("com.orrinvale.Velmora")).value()
        && waited.elapsed() < 20000)
        QThread::msleep(50);
    QThread::msleep(1000);

    const unsigned long c = colour.toULong(nullptr, 16);
    std::mutex lock;
    std::vector<Frame> frames;
    std::atomic<bool> recording{true};
    int failedGrabs = 0;
    QElapsedTimer clock;
    clock.start();
    std::thread recorder([&] {
        while (recording) {
            const std::optional<bool> shows = grabShows(c >> 16, (c >> 8) & 0xFF, c & 0xFF);
            const std::lock_guard<std::mutex> hold(lock);
            if (shows)
                frames.push_back({clock.elapsed(), *shows});
            else
                ++failedGrabs;
        }
    });

    std::vector<std::pair<qint64, qint64>> spans;  // each launch, from its start to its end
    int hidden = 0;
    for (int i = 0; i < launches; ++i) {
        const qint64 from = clock.elapsed();
        {
            auto client = WaylandClient::start(secret, 1, colour);
            if (!client) {
                std::fprintf(stderr, "launch %d: the client did not start\n", i + 1);
                continue;
            }
            QElapsedTimer wait;
            wait.start();
            bool isHidden = false;
            while (!(isHidden = ToplevelProbe::allHidden(secret)) && wait.elapsed() < 2000)
                QThread::msleep(10);
            hidden += isHidden;
            // Long enough for a few frames after the hide.
            QThread::msleep(300);
        }
        spans.emplace_back(from, clock.elapsed());
    }
    recording = false;
    recorder.join();
    program.kill();
    program.waitForFinished(5000);

    int showing = 0, launchesSeen = 0;
    for (const Frame& f : frames)
        showing += f.shows;
    for (const auto& [from, to] : spans) {
        bool seen = false;
        for (const Frame& f : frames)
            seen |= f.shows && f.atMs >= from && f.atMs <= to;
        launchesSeen += seen;
    }
    const double seconds = clock.elapsed() / 1000.0;
    std::printf("%s: %d launches, %d hidden; %zu frames (%.1f a second, %d grabs failed), %d showing the window; "
                "%d launches caught on screen\n",
                unguarded ? "nothing guarded" : "guarded", launches, hidden, frames.size(), frames.size() / seconds,
                failedGrabs, showing, launchesSeen);
    return 0;
}
