#include "files/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

RegularFileRead readRegularFile(const QByteArray& nativePath, qsizetype maxBytes) {
    using Status = RegularFileRead::Status;
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer, forever.
    const int fd = ::open(nativePath.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return {errno == ENOENT || errno == ENOTDIR ? Status::Missing : Status::Unreadable, {}};
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > maxBytes) {
        ::close(fd);
        return {Status::Unreadable, {}};
    }
    // The file may grow between fstat and read: read at most one byte past the cap to tell.
    QByteArray bytes(qsizetype(st.st_size) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    bool failed = false;
    while (filled < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + filled, size_t(bytes.size() - filled));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            failed = true;
        if (n <= 0)
            break;
        filled += n;
        if (filled == bytes.size() && filled <= maxBytes)
            bytes.resize(qMin<qsizetype>(bytes.size() * 2, maxBytes + 1));
    }
    ::close(fd);
    if (failed || filled > maxBytes)
        return {Status::Unreadable, {}};
    bytes.truncate(filled);
    return {Status::Read, bytes};
}
