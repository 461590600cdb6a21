#pragma once

#include <QByteArray>
#include <QtGlobal>

// What reading a file gave: its bytes, nothing there, or something there that is not to be
// read (a FIFO, a device or a link to one, a folder, a file over the size cap, no permission).
struct RegularFileRead {
    enum class Status { Read, Missing, Unreadable };
    Status status = Status::Missing;
    QByteArray bytes;  // only with Read
};

// Reads a regular file whole, never more than maxBytes + 1 bytes and never blocking: a FIFO or
// a device planted under the name is refused without being read. The one reader for every file
// that others could have put in our way (stored records, desktop entries).
RegularFileRead readRegularFile(const QByteArray& nativePath, qsizetype maxBytes);
