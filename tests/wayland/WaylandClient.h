/*
 * Runs the client program and speaks a line protocol with it: commands go to its stdin, answers
 * come back on its stdout. A client is handed out only once it has said ready, opening a window
 * blocks until it is confirmed, and destroying the object ends the process.
 */
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <memory>

// The Wayland test client as a child process: windows under one app id, more on request.
class WaylandClient {
public:
    // colour: RRGGBB filling every window; empty: the client's own.
    static std::unique_ptr<WaylandClient> start(const QString& appId, int windows = 1, const QString& colour = {}) {
        auto client = std::unique_ptr<WaylandClient>(new WaylandClient);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        env.remove(QStringLiteral("QT_WAYLAND_SHELL_INTEGRATION"));
        client->process.setProcessEnvironment(env);
        // Only stderr passes through to the test's output; stdout stays readable for waitFor.
        client->process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList args{QStringLiteral("--app-id"), appId, QStringLiteral("--windows"), QString::number(windows)};
        if (!colour.isEmpty())
            args << QStringLiteral("--colour") << colour;
        client->process.start(QStringLiteral(VELMORA_WAYLAND_CLIENT), args);
        if (!client->waitFor("ready"))
            return nullptr;
        return client;
    }

    bool openWindow() {
        process.write("open\n");
        return waitFor("opened");
    }

    ~WaylandClient() {
        process.write("quit\n");
        if (!process.waitForFinished(2000)) {
            process.kill();
            process.waitForFinished(2000);
        }
    }

    QProcess process;

private:
    // Lines other than the awaited one are read and dropped. A silent client is given up after 100
    // rounds of 100 ms, about 10 seconds, and one that has exited sooner.
    bool waitFor(const QByteArray& line) {
        for (int i = 0; i < 100; ++i) {
            while (process.canReadLine())
                if (process.readLine().trimmed() == line)
                    return true;
            if (process.state() == QProcess::NotRunning || !process.waitForReadyRead(100))
                if (process.state() == QProcess::NotRunning)
                    return false;
        }
        return false;
    }
};
