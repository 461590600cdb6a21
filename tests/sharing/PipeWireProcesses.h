#pragma once

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>

// A child of a test goes when the test goes, also when the test is killed.
inline void endWithParent(QProcess& process) {
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

// A PipeWire daemon of the test's own, in a runtime folder of the test's own (the harness's
// private XDG_RUNTIME_DIR unless another is given), and the screen-cast-like nodes made on it.
class PrivatePipeWire {
public:
    explicit PrivatePipeWire(QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR"))
        : runtimeDir_(std::move(runtimeDir)) {}
    ~PrivatePipeWire() { stop(); }

    QString socket() const { return runtimeDir_ + QStringLiteral("/pipewire-0"); }

    // True once the daemon listens.
    bool start() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir_);
        env.insert(QStringLiteral("PIPEWIRE_RUNTIME_DIR"), runtimeDir_);
        daemon_.setProcessEnvironment(env);
        endWithParent(daemon_);
        daemon_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        daemon_.setStandardOutputFile(QProcess::nullDevice());
        daemon_.start(QStringLiteral("pipewire"), {});
        if (!daemon_.waitForStarted(5000))
            return false;
        QDeadlineTimer deadline(10000);
        while (!QFile::exists(socket())) {
            if (deadline.hasExpired() || daemon_.state() != QProcess::Running)
                return false;
            QThread::msleep(10);
        }
        return true;
    }

    void stop() {
        if (daemon_.state() == QProcess::NotRunning)
            return;
        daemon_.terminate();
        if (!daemon_.waitForFinished(5000)) {
            daemon_.kill();
            daemon_.waitForFinished(5000);
        }
    }

    const QString& runtimeDir() const { return runtimeDir_; }

    // What another program of the session can do with pw-cli (its arguments); true when it ran.
    bool pwCli(const QStringList& args) const {
        QProcess cli;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir_);
        env.insert(QStringLiteral("PIPEWIRE_RUNTIME_DIR"), runtimeDir_);
        cli.setProcessEnvironment(env);
        cli.start(QStringLiteral("pw-cli"), args);
        return cli.waitForFinished(10000) && cli.exitStatus() == QProcess::NormalExit && cli.exitCode() == 0;
    }

    // The ids of the daemon's objects of a type ("PipeWire:Interface:Client") whose properties
    // hold key=value, as pw-dump lists them.
    QList<uint> objects(const QString& type, const QString& key, const QString& value) const {
        QProcess dump;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir_);
        env.insert(QStringLiteral("PIPEWIRE_RUNTIME_DIR"), runtimeDir_);
        dump.setProcessEnvironment(env);
        dump.start(QStringLiteral("pw-dump"), {});
        QList<uint> ids;
        if (!dump.waitForFinished(10000))
            return ids;
        for (const QJsonValue& o : QJsonDocument::fromJson(dump.readAllStandardOutput()).array()) {
            const QJsonObject object = o.toObject();
            const QJsonValue found =
                object.value(QStringLiteral("info")).toObject().value(QStringLiteral("props")).toObject().value(key);
            const QString text = found.isString() ? found.toString() : QString::number(found.toDouble(), 'f', 0);
            if (object.value(QStringLiteral("type")).toString() == type && !found.isUndefined() && text == value)
                ids << uint(object.value(QStringLiteral("id")).toDouble());
        }
        return ids;
    }

private:
    QString runtimeDir_;
    QProcess daemon_;
};

// A video node on the daemon, made by the helper program the way compositors make their casts.
class FakeCast {
public:
    FakeCast(const QString& program, const QString& runtimeDir) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
        env.insert(QStringLiteral("PIPEWIRE_RUNTIME_DIR"), runtimeDir);
        process_.setProcessEnvironment(env);
        endWithParent(process_);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program_ = program;
    }
    ~FakeCast() { end(); }

    // mediaClass empty: the one PipeWire derives, as for Mutter's and KWin's casts.
    void start(const QString& mediaName, const QString& mediaClass = {}) {
        QStringList args{mediaName};
        if (!mediaClass.isEmpty())
            args << mediaClass;
        process_.start(program_, args);
    }
    bool isRunning() const { return process_.state() == QProcess::Running; }
    // CLOCK_MONOTONIC when the node was asked for; 0 until the helper said.
    qint64 connectNs() {
        while (connectNs_ == 0 && process_.canReadLine()) {
            const QByteArray line = process_.readLine().trimmed();
            if (line.startsWith("connect "))
                connectNs_ = line.mid(8).toLongLong();
        }
        return connectNs_;
    }
    // As a share ends: the stream's owner quits.
    void end() {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.terminate();
        if (!process_.waitForFinished(5000))
            crash();
    }
    // As a compositor that dies.
    void crash() {
        process_.kill();
        process_.waitForFinished(5000);
    }
    QProcess& process() { return process_; }

private:
    QString program_;
    QProcess process_;
    qint64 connectNs_ = 0;
};
