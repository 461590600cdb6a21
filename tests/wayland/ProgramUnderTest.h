#pragma once

#include "state/AppGroupStore.h"
#include "state/SharedState.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <optional>

// The real program (VELMORA_PATH) as a test in a compositor's session runs it, and the settings
// it reads and stores, in the test's own XDG folders.
namespace ProgramUnderTest {

inline bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A file of the program's settings folder (the stored record is AppGroupStore::stateKey).
inline QString settingsPath(const QString& key) {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/')
           + AppGroupStore::suiteName + QLatin1Char('/') + key;
}

inline bool storeRecord(bool guardEnabled, const QStringList& guarded) {
    SharedState record;
    record.guardEnabled = guardEnabled;
    record.guardedBundleIDs = guarded;
    return writeFile(settingsPath(AppGroupStore::stateKey), encodeSharedState(record));
}

// The Guard as the program last stored it; nothing while there is no valid record.
inline std::optional<bool> storedGuard() {
    QFile file(settingsPath(AppGroupStore::stateKey));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const std::optional<SharedState> record = decodeSharedState(file.readAll());
    return record ? std::optional<bool>(record->guardEnabled) : std::nullopt;
}

// The program, killed when this goes (then, if asked, a wait: the agents keep a killed
// program's Guard for their grace period).
class Program {
public:
    explicit Program(int waitAfterKillMs = 0) : waitAfterKillMs_(waitAfterKillMs) {
        process_.setProcessChannelMode(QProcess::ForwardedChannels);
    }
    ~Program() {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.kill();
        process_.waitForFinished(5000);
        if (waitAfterKillMs_ > 0)
            QTest::qWait(waitAfterKillMs_);
    }
    // Started, holding its bus name, and given the time to hand the compositor's agent its
    // policy (the agent lists its windows to it first).
    bool startAndSettle() {
        process_.start(QStringLiteral(VELMORA_PATH), {});
        if (!process_.waitForStarted(5000))
            return false;
        const auto registered = [] {
            return QDBusConnection::sessionBus()
                .interface()
                ->isServiceRegistered(QStringLiteral("com.orrinvale.Velmora"))
                .value();
        };
        QElapsedTimer waited;
        waited.start();
        while (!registered()) {
            if (waited.elapsed() > 10000)
                return false;
            QTest::qWait(50);
        }
        QTest::qWait(2000);
        return true;
    }

private:
    QProcess process_;
    int waitAfterKillMs_;
};

}  // namespace ProgramUnderTest
