/*
 * Makes random agent keys and writes bytes to a file in a folder private to the user. The writer
 * opens the folder once and then works through that descriptor, so the folder it checked is the
 * one it writes to, even if the path is renamed meanwhile.
 */
#include "wayland/AgentKey.h"

#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

}  // namespace

QByteArray newAgentKey() {
    // 8 words of 4 bytes are 32 random bytes, or 64 hex digits.
    quint32 words[8];
    QRandomGenerator::system()->fillRange(words);
    return QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex();
}

bool writePrivateFile(const QString& dir, const QString& name, const QByteArray& bytes, QString* error) {
    const QByteArray dirPath = QFile::encodeName(dir);
    // Creates the last path component only, so the parent must exist.
    if (::mkdir(dirPath.constData(), 0700) != 0 && errno != EEXIST) {
        *error = QStringLiteral("cannot create %1: %2").arg(dir, systemError());
        return false;
    }
    // Whatever is there now must be our own folder, closed to everyone else.
    const int dirFd = ::open(dirPath.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dirFd < 0) {
        *error = QStringLiteral("cannot open %1 as a folder of its own: %2").arg(dir, systemError());
        return false;
    }
    struct stat info {};
    // Any group or other bit fails, reading included: 0750 & 077 is 050, while 0700 leaves 0.
    if (::fstat(dirFd, &info) != 0 || info.st_uid != ::getuid() || (info.st_mode & 077) != 0) {
        ::close(dirFd);
        *error = QStringLiteral("%1 is not a private folder of this user").arg(dir);
        return false;
    }
    const QByteArray file = QFile::encodeName(name);
    // Removes the name itself, so a link there goes and its target stays.
    if (::unlinkat(dirFd, file.constData(), 0) != 0 && errno != ENOENT) {
        *error = QStringLiteral("cannot replace %1/%2: %3").arg(dir, name, systemError());
        ::close(dirFd);
        return false;
    }
    const int fd = ::openat(dirFd, file.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    ::close(dirFd);
    if (fd < 0) {
        *error = QStringLiteral("cannot create %1/%2: %3").arg(dir, name, systemError());
        return false;
    }
    qsizetype written = 0;
    // A write may be partial: after 40 of 64 bytes, the next starts at 40 with 24 left.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            *error = QStringLiteral("cannot write %1/%2: %3").arg(dir, name, systemError());
            ::close(fd);
            return false;
        }
        written += n;
    }
    return ::close(fd) == 0 || (*error = QStringLiteral("cannot write %1/%2").arg(dir, name), false);
}
