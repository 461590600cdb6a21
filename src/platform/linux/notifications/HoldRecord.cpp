/*
 * Keeps the setting's earlier value in a small JSON file, so that a later start can put it back.
 * The hold saves the record before it changes anything and removes it once the value is restored.
 * Loading takes away whatever it cannot use, so a bad record is reported once and does not come
 * back at each start.
 */
#include "platform/linux/notifications/HoldRecord.h"

#include "platform/LogCategories.h"
#include "platform/linux/PrivateFiles.h"
#include "platform/linux/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

QString HoldRecord::defaultPath() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative value is treated like an unset one; otherwise the record's place would depend on
    // the working directory, and the next start might miss it.
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/velmora/banner-hold.json");
}

std::optional<HoldRecord> HoldRecord::load(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0)
        return std::nullopt;
    // We only ever put a regular file here (by rename): a link, a FIFO or a device under the
    // name is someone else's, never followed, opened or read, and taken away.
    const RegularFileRead file = S_ISREG(st.st_mode) ? readRegularFile(native, 64 * 1024) : RegularFileRead{};
    if (file.status != RegularFileRead::Status::Read) {
        qCWarning(lcNotify()) << "The banner hold's record is not a file of ours; removed:" << path;
        remove(path);
        return std::nullopt;
    }
    const QJsonObject o = QJsonDocument::fromJson(file.bytes).object();
    HoldRecord record{o.value(QStringLiteral("kind")).toString(), o.value(QStringLiteral("before"))};
    // Text that is not JSON ends here too, as it parses to an empty object. A "before" of null is
    // accepted; only a missing one is undefined.
    if (record.kind.isEmpty() || record.before.isUndefined()) {
        qCWarning(lcNotify()) << "The banner hold's record is damaged; removed:" << path;
        remove(path);
        return std::nullopt;
    }
    return record;
}

// On false the caller must leave the setting alone, since nothing could restore it after a crash.
bool HoldRecord::save(const QString& path) const {
    const QString folder = QFileInfo(path).absolutePath();
    if (!makePrivateDirectories(QFile::encodeName(folder))) {
        qCWarning(lcNotify()) << "No folder for the banner hold's record:" << folder << std::strerror(errno);
        return false;
    }
    const QByteArray bytes =
        QJsonDocument(QJsonObject{{QStringLiteral("kind"), kind}, {QStringLiteral("before"), before}}).toJson();
    if (!replaceFile(QFile::encodeName(folder), QFile::encodeName(path), bytes, QByteArrayLiteral(".banner-hold"))) {
        qCWarning(lcNotify()) << "The banner hold's record could not be written:" << path << std::strerror(errno);
        return false;
    }
    return true;
}

// A record already gone is no error, so this may be called more than once.
void HoldRecord::remove(const QString& path) {
    // unlink: a link goes, never what it points to.
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
        qCWarning(lcNotify()) << "The banner hold's record could not be removed:" << path << std::strerror(errno);
}
