/*
 * Keeps what a hold changed as a small JSON object in a file and reads it back at a later start.
 * Trouble shows in the result of load() and save() and in the log, while a missing file is an
 * ordinary case and is not logged. The path comes from the caller; defaultPath() works one out
 * without touching the disk.
 */
#include "platform/linux/notifications/HoldRecord.h"

#include "platform/LogCategories.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

QString HoldRecord::defaultPath() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative path would depend on the working directory, so it counts as unset: with "state"
    // and the home /home/u, the folder is /home/u/.local/state.
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/velmora/banner-hold.json");
}

std::optional<HoldRecord> HoldRecord::load(const QString& path) {
    QFile file(path);
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcNotify()) << "The banner hold's record could not be read:" << path << file.errorString();
        return std::nullopt;
    }
    // JSON that does not parse, or that the limit cuts short, gives an empty object and so ends in
    // the check below.
    const QJsonObject o = QJsonDocument::fromJson(file.read(64 * 1024)).object();
    HoldRecord record{o.value(QStringLiteral("kind")).toString(), o.value(QStringLiteral("before"))};
    // A JSON null under "before" is a value and passes; a missing key is undefined and does not.
    if (record.kind.isEmpty() || record.before.isUndefined()) {
        qCWarning(lcNotify()) << "The banner hold's record is damaged:" << path;
        return std::nullopt;
    }
    return record;
}

bool HoldRecord::save(const QString& path) const {
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) {
        qCWarning(lcNotify()) << "No folder for the banner hold's record:" << info.absolutePath();
        return false;
    }
    QFile::setPermissions(info.absolutePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QSaveFile file(path);
    const QByteArray bytes =
        QJsonDocument(QJsonObject{{QStringLiteral("kind"), kind}, {QStringLiteral("before"), before}}).toJson();
    // QSaveFile replaces the old file at commit(), so a failure before that leaves an earlier
    // record as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        qCWarning(lcNotify()) << "The banner hold's record could not be written:" << path << file.errorString();
        return false;
    }
    return true;
}

void HoldRecord::remove(const QString& path) {
    QFile file(path);
    if (file.exists() && !file.remove())
        qCWarning(lcNotify()) << "The banner hold's record could not be removed:" << path << file.errorString();
}
