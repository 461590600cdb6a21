#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>

#include <csignal>
#include <optional>
#include <sys/prctl.h>

// A real screen cast of the headless shell's monitor (Mutter's ScreenCast API, through the
// screen_cast_client helper) and a recording of it: GStreamer's pipewiresrc reads the stream and
// frame_colour_count counts the frames that show a colour. The session needs a PipeWire of its
// own (compositor.sh with VELMORA_COMPOSITOR_PIPEWIRE=1).
//   VELMORA_SCREEN_CAST_CLIENT, VELMORA_FRAME_COLOUR_COUNT: the helpers' paths.
class ScreenCast {
public:
    // The monitor compositor.sh gives the shell.
    static constexpr int width = 1280, height = 800;

    ScreenCast() {
        for (QProcess* p : {&client_, &recorder_, &counter_})
            p->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        client_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    }
    ~ScreenCast() {
        stopRecording();
        stop();
    }

    // Starts the cast; true once its stream is in PipeWire. startedUs: CLOCK_MONOTONIC (µs)
    // right before the cast's Start call.
    bool start() {
        client_.start(QStringLiteral(VELMORA_SCREEN_CAST_CLIENT), {});
        startedUs_ = readValue("start ");
        node_ = readValue("node ");
        return startedUs_ && node_;
    }
    qint64 startedUs() const { return startedUs_.value_or(0); }

    // Records every frame of the stream from now on, counting those that show colour (RRGGBB).
    // Each change on screen gives a frame, and the last one is repeated every 100 ms.
    bool record(const QString& colour) {
        recorder_.setStandardOutputProcess(&counter_);
        recorder_.setProcessChannelMode(QProcess::SeparateChannels);
        recorder_.setStandardErrorFile(QProcess::nullDevice());
        counter_.start(QStringLiteral(VELMORA_FRAME_COLOUR_COUNT),
                       {QString::number(width), QString::number(height), colour, QStringLiteral("--each")});
        seen_ = {};
        recorder_.start(QStringLiteral("gst-launch-1.0"),
                        {QStringLiteral("-q"), QStringLiteral("pipewiresrc"), QStringLiteral("path=%1").arg(*node_),
                         QStringLiteral("keepalive-time=100"), QStringLiteral("!"), QStringLiteral("videoconvert"),
                         QStringLiteral("!"),
                         QStringLiteral("video/x-raw,format=RGB,width=%1,height=%2").arg(width).arg(height),
                         QStringLiteral("!"), QStringLiteral("fdsink"), QStringLiteral("fd=1")});
        return counter_.waitForStarted(5000) && recorder_.waitForStarted(5000);
    }

    struct Frames {
        long frames = 0;
        long showing = 0;
    };
    // Waits until the recording has read this many frames; false if it did not in time.
    bool waitForFrames(long count, int ms = 10000) {
        QElapsedTimer waited;
        waited.start();
        while (true) {
            while (counter_.canReadLine()) {
                const QList<QByteArray> words = counter_.readLine().simplified().split(' ');
                if (words.size() == 4 && words[0] == "frame") {
                    seen_.frames = words[1].toLong();
                    seen_.showing += words[3].toInt();
                }
            }
            if (seen_.frames >= count)
                return true;
            if (waited.elapsed() > ms || counter_.state() == QProcess::NotRunning)
                return false;
            counter_.waitForReadyRead(100);
        }
    }
    // Ends the recording; the frames it read and how many showed the colour.
    std::optional<Frames> stopRecording() {
        if (recorder_.state() == QProcess::NotRunning && counter_.state() == QProcess::NotRunning)
            return std::nullopt;
        recorder_.terminate();
        if (!recorder_.waitForFinished(5000)) {
            recorder_.kill();
            recorder_.waitForFinished(5000);
        }
        counter_.closeWriteChannel();
        if (!counter_.waitForFinished(5000)) {
            counter_.kill();
            counter_.waitForFinished(5000);
            return std::nullopt;
        }
        // The last line is the total.
        const QList<QByteArray> lines = counter_.readAllStandardOutput().trimmed().split('\n');
        const QList<QByteArray> words = lines.last().simplified().split(' ');
        if (words.size() != 4 || words[0] != "frames")
            return std::nullopt;
        return Frames{words[1].toLong(), words[3].toLong()};
    }

    // Ends the cast as a recorder does (Session.Stop); true once the helper is gone.
    bool stop() {
        if (client_.state() == QProcess::NotRunning)
            return true;
        client_.write("stop\n");
        if (client_.waitForFinished(5000))
            return client_.exitStatus() == QProcess::NormalExit && client_.exitCode() == 0;
        client_.kill();
        client_.waitForFinished(5000);
        return false;
    }

private:
    std::optional<qint64> readValue(const QByteArray& prefix) {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 10000) {
            while (client_.canReadLine()) {
                const QByteArray line = client_.readLine().trimmed();
                if (line.startsWith(prefix))
                    return line.mid(prefix.size()).toLongLong();
            }
            if (client_.state() == QProcess::NotRunning)
                return std::nullopt;
            client_.waitForReadyRead(100);
        }
        return std::nullopt;
    }

    QProcess client_;
    QProcess recorder_;
    QProcess counter_;
    std::optional<qint64> startedUs_;
    std::optional<qint64> node_;
    Frames seen_;
};
