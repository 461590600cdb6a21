/*
 * File helpers on POSIX calls that report failure as false and leave the reason in errno.
 * Replacing a file runs the full write loop on a fresh temporary, then renames it.
 */
#include "files/PrivateFiles.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

bool makePrivateDirectories(const QByteArray& path) {
    // "/a/b" makes "/a", then "/a/b"; starting at 1 keeps the leading slash from giving an empty
    // prefix.
    for (qsizetype i = 1; i <= path.size(); ++i) {
        if (i != path.size() && path.at(i) != '/')
            continue;
        const QByteArray prefix = path.left(i);
        if (::mkdir(prefix.constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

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
        // write may take fewer bytes than asked, so go on with the rest.
        p += n;
        left -= n;
    }
    return true;
}

bool replaceFile(const QByteArray& directory, const QByteArray& path, const QByteArray& data,
                 const QByteArray& temporaryStem) {
    // Beside the file, so the rename stays within one file system.
    QByteArray temp = directory + '/' + temporaryStem + QByteArrayLiteral(".XXXXXX");
    const int fd = ::mkstemp(temp.data());  // mode 0600
    if (fd < 0)
        return false;
    // Without the sync, a crash after the rename could leave the name on incomplete data.
    const bool written = writeAll(fd, data) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (written && closed && ::rename(temp.constData(), path.constData()) == 0)
        return true;
    // errno is still that of the step that failed.
    const int error = errno;
    ::unlink(temp.constData());
    errno = error;
    return false;
}
