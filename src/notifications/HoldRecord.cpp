#include "notifications/HoldRecord.h"

#include "files/PrivateFiles.h"
#include "files/RegularFile.h"
#include "platform/LogCategories.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

QString HoldRecord::defaultPath() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/velmora/banner-hold.json");
}

namespace {

const QString holdsKey = QStringLiteral("holds");
const QString kindKey = QStringLiteral("kind");
const QString beforeKey = QStringLiteral("before");
const QString sessionKey = QStringLiteral("session");
const QString serverKey = QStringLiteral("server");

// Every record whole and marked with its session, or nothing.
std::optional<QList<HoldRecord>> parse(const QByteArray& bytes) {
    const QJsonValue holds = QJsonDocument::fromJson(bytes).object().value(holdsKey);
    if (!holds.isArray())
        return std::nullopt;
    QList<HoldRecord> records;
    for (const QJsonValue& entry : holds.toArray()) {
        const QJsonObject o = entry.toObject();
        HoldRecord r{o.value(kindKey).toString(), o.value(beforeKey), o.value(sessionKey).toString(),
                     o.value(serverKey).toString()};
        if (r.kind.isEmpty() || r.before.isUndefined() || r.session.isEmpty())
            return std::nullopt;
        records.append(r);
    }
    return records;
}

}  // namespace

HoldRecord::Found HoldRecord::load(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0)
        return {};
    // We only ever put a regular file of ours here (by rename): a link, a FIFO, a device or
    // another user's file under the name is never followed, opened or read.
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        qCWarning(lcNotify()) << "The banner hold's record is not a file of ours; removed:" << path;
        remove(path);
        return {};
    }
    const RegularFileRead file = readRegularFile(native, 64 * 1024);
    const std::optional<QList<HoldRecord>> records =
        file.status == RegularFileRead::Status::Read ? parse(file.bytes) : std::nullopt;
    if (!records) {
        qCWarning(lcNotify()) << "The banner hold's record is damaged or not ours; removed:" << path;
        remove(path);
        return {true, {}};
    }
    return {false, *records};
}

bool HoldRecord::save(const QString& path, const QList<HoldRecord>& records) {
    if (records.isEmpty())
        return remove(path);
    const QString folder = QFileInfo(path).absolutePath();
    if (!makePrivateDirectories(QFile::encodeName(folder))) {
        qCWarning(lcNotify()) << "No folder for the banner hold's record:" << folder << std::strerror(errno);
        return false;
    }
    QJsonArray holds;
    for (const HoldRecord& r : records) {
        QJsonObject o{{kindKey, r.kind}, {beforeKey, r.before}, {sessionKey, r.session}};
        if (!r.server.isEmpty())
            o.insert(serverKey, r.server);
        holds.append(o);
    }
    const QByteArray bytes = QJsonDocument(QJsonObject{{holdsKey, holds}}).toJson();
    if (!replaceFile(QFile::encodeName(folder), QFile::encodeName(path), bytes, QByteArrayLiteral(".banner-hold"))) {
        qCWarning(lcNotify()) << "The banner hold's record could not be written:" << path << std::strerror(errno);
        return false;
    }
    return true;
}

bool HoldRecord::remove(const QString& path) {
    // unlink: a link goes, never what it points to.
    if (::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT)
        return true;
    qCWarning(lcNotify()) << "The banner hold's record could not be removed:" << path << std::strerror(errno);
    return false;
}

bool recordStillStands(const HoldRecord& record, bool livesInDaemon, const QString& busId, const QString& serverOwner) {
    if (!livesInDaemon)
        return true;
    return !busId.isEmpty() && record.session == busId && !serverOwner.isEmpty() && record.server == serverOwner;
}
