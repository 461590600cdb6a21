#pragma once

#include <QProcess>
#include <QStringList>
#include <QTest>
#include <memory>
#include <xcb/xcb.h>

// One run of the test client (or any X program): started, waited for, stopped with the test.
class TestClient {
public:
    // Starts the test client with the given options and waits until its windows are mapped.
    static std::unique_ptr<TestClient> start(const QStringList& args) {
        auto client = std::make_unique<TestClient>();
        client->process_.start(QStringLiteral(VELMORA_TEST_CLIENT), args);
        if (!client->process_.waitForStarted(5000))
            return nullptr;
        const QByteArray line = client->readLine(10000);
        if (!line.startsWith("ready")) {
            qWarning("test client %s did not get ready: said \"%s\", state %d, exit code %d, stderr \"%s\"",
                     qPrintable(args.join(u' ')), line.constData(), int(client->process_.state()),
                     client->process_.exitCode(), client->process_.readAllStandardError().constData());
            return nullptr;
        }
        for (const QByteArray& id : line.mid(6).trimmed().split(' '))
            client->windows.append(id.toUInt());
        return client;
    }

    // Starts the test client without waiting for its windows, so that the event loop runs
    // meanwhile (QTRY_VERIFY(client->ready())).
    static std::unique_ptr<TestClient> launch(const QStringList& args) {
        auto client = std::make_unique<TestClient>();
        client->process_.start(QStringLiteral(VELMORA_TEST_CLIENT), args);
        if (!client->process_.waitForStarted(5000))
            return nullptr;
        return client;
    }
    // Its windows are mapped and taken on (the ids then in windows).
    bool ready() {
        if (!windows.isEmpty())
            return true;
        if (!process_.canReadLine())
            return false;
        const QByteArray line = process_.readLine().trimmed();
        for (const QByteArray& id : line.mid(6).trimmed().split(' '))
            if (line.startsWith("ready") && id.toUInt())
                windows.append(id.toUInt());
        return !windows.isEmpty();
    }

    // Any other program, not waited for.
    static std::unique_ptr<TestClient> startProgram(const QString& program, const QStringList& args) {
        auto client = std::make_unique<TestClient>();
        client->process_.start(program, args);
        if (!client->process_.waitForStarted(5000))
            return nullptr;
        return client;
    }

    ~TestClient() {
        process_.kill();
        process_.waitForFinished(3000);
    }

    qint64 pid() const { return process_.processId(); }

    // Sends one command line and waits for the client's answer line.
    QByteArray command(const QByteArray& line) {
        process_.write(line + '\n');
        process_.waitForBytesWritten(1000);
        return readLine(10000);
    }

    // Opens one more window (of another WM_CLASS "instance,Class" when given) and answers its id.
    xcb_window_t openWindow(const QByteArray& wmClass = {}) {
        const QByteArray answer = command(wmClass.isEmpty() ? QByteArray("open") : "open " + wmClass);
        const xcb_window_t id = answer.startsWith("opened ") ? answer.mid(7).trimmed().toUInt() : 0;
        if (id)
            windows.append(id);
        return id;
    }

    // Opens one more window with the WM_CLASS generic ("instance,Class") and sets real ("-": none)
    // ms milliseconds after mapping it; answers its id.
    xcb_window_t openLateWindow(const QByteArray& generic, const QByteArray& real, int ms) {
        const QByteArray answer = command("open-late " + generic + ' ' + real + ' ' + QByteArray::number(ms));
        const xcb_window_t id = answer.startsWith("opened ") ? answer.mid(7).trimmed().toUInt() : 0;
        if (id)
            windows.append(id);
        return id;
    }

    QList<xcb_window_t> windows;

private:
    QByteArray readLine(int timeoutMs) {
        QDeadlineTimer deadline(timeoutMs);
        while (!process_.canReadLine() && !deadline.hasExpired())
            process_.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
        return process_.readLine().trimmed();
    }

    QProcess process_;
};
