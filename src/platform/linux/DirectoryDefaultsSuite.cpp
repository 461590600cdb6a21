/*
 * Stores each key's bytes in a file of its own inside a directory only the user can enter. Opening
 * makes the directory and checks it before a suite exists, so the other methods can assume it was
 * usable then. Keys pass through one name check before they become paths, and writes go to a
 * temporary file that is renamed into place.
 */
#include "platform/linux/DirectoryDefaultsSuite.h"

#include "desktopfile/FileNames.h"

#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Starts at 1 so a leading slash is not taken for an empty prefix: "/a/b" makes "/a", then "/a/b".
// EEXIST is also what a plain file gives, so the caller still has to check the type of the last
// level.
bool makeDirectories(const QByteArray& path) {
    // mkdir -p, each new level private to the user.
    for (qsizetype i = 1; i <= path.size(); ++i) {
        if (i != path.size() && path.at(i) != '/')
            continue;
        const QByteArray prefix = path.left(i);
        if (::mkdir(prefix.constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

// write() may take only part of the data, so the loop goes on from where it stopped; a signal that
// interrupts it just repeats the call. Empty data succeeds without a write.
bool writeAll(int fd, const QByteArray& data) {
    const char* p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

} // namespace

std::unique_ptr<DirectoryDefaultsSuite> DirectoryDefaultsSuite::open(const QString& directory) {
    if (directory.isEmpty())
        return nullptr;
    const QByteArray path = QFile::encodeName(directory);
    if (!makeDirectories(path))
        return nullptr;
    struct stat st {};
    if (::stat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return nullptr;
    // The guarded list says which applications the user finds sensitive: keep it private.
    if ((st.st_mode & 0777) != 0700 && ::chmod(path.constData(), 0700) != 0)
        return nullptr;
    if (::access(path.constData(), R_OK | W_OK | X_OK) != 0)
        return nullptr;
    return std::unique_ptr<DirectoryDefaultsSuite>(new DirectoryDefaultsSuite(directory));
}

QString DirectoryDefaultsSuite::userSuiteDirectory(const QString& suiteName) {
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return config.isEmpty() ? QString() : config + QLatin1Char('/') + suiteName;
}

std::optional<QByteArray> DirectoryDefaultsSuite::pathForKey(const QString& key) const {
    if (!isPlainFileName(key))
        return std::nullopt;
    return QFile::encodeName(directory_ + QLatin1Char('/') + key);
}

// Nothing means a refused key or a file that cannot be opened; a key stored with no bytes gives an
// empty array instead.
std::optional<QByteArray> DirectoryDefaultsSuite::dataForKey(const QString& key) const {
    const auto path = pathForKey(key);
    if (!path)
        return std::nullopt;
    QFile file(QFile::decodeName(*path));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

bool DirectoryDefaultsSuite::setData(const QByteArray& data, const QString& key) {
    const auto path = pathForKey(key);
    if (!path)
        return false;
    // A hidden temporary beside the key's file, so the rename stays within one file system.
    QByteArray temp = QFile::encodeName(directory_ + QStringLiteral("/.") + key + QStringLiteral(".XXXXXX"));
    // mkstemp puts the chosen name into temp itself, and the rename and unlink below rely on that.
    const int fd = ::mkstemp(temp.data());  // mode 0600
    if (fd < 0)
        return false;
    // Synced before the rename, so the key's name is not moved onto bytes that have yet to reach
    // the disk.
    const bool written = writeAll(fd, data) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temp.constData(), path->constData()) != 0) {
        ::unlink(temp.constData());
        return false;
    }
    return true;
}

void DirectoryDefaultsSuite::removeObject(const QString& key) {
    if (const auto path = pathForKey(key))
        ::unlink(path->constData());
}
