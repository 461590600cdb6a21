/*
 * Decodes raw X property bytes into integers and strings. Each reader checks the format first and
 * gives an empty result when it is not the one it reads, then works on views of the caller's bytes
 * and copies only what it returns.
 */
#include "desktopfile/WindowProperties.h"

#include <cstring>

namespace {

// The value's bytes are the server's reply, aligned there; copied out so a value from anywhere
// else (a test, a fuzzer) is read without assuming so.
quint32 itemAt(QByteArrayView bytes, qsizetype i) {
    quint32 value;
    // The caller must keep i below bytes.size() / 4, as nothing is checked here.
    std::memcpy(&value, bytes.data() + i * 4, 4);
    return value;
}

QByteArrayView upToNul(QByteArrayView bytes) {
    const qsizetype nul = bytes.indexOf('\0');
    return nul >= 0 ? bytes.first(nul) : bytes;
}

}  // namespace

std::optional<quint32> propertyCardinal(int format, QByteArrayView bytes) {
    if (format != 32 || bytes.size() < 4)
        return std::nullopt;
    return itemAt(bytes, 0);
}

QList<quint32> propertyCardinals(int format, QByteArrayView bytes) {
    QList<quint32> result;
    if (format != 32)
        return result;
    // Integer division drops a partial item: 10 bytes give 2 items, and the last 2 bytes are never
    // read.
    const qsizetype count = bytes.size() / 4;
    result.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        result.append(itemAt(bytes, i));
    return result;
}

QString propertyText(int format, QByteArrayView bytes) {
    if (format != 8)
        return {};
    return QString::fromUtf8(upToNul(bytes.first(std::min(bytes.size(), MaxPropertyTextBytes))));
}

QPair<QString, QString> propertyWmClass(int format, QByteArrayView bytes) {
    if (format != 8)
        return {};
    bytes = bytes.first(std::min(bytes.size(), MaxWmClassBytes));
    const QByteArrayView instance = upToNul(bytes);
    // For "xterm\0XTerm\0" the instance is 5 bytes long, so the class starts at offset 6. Without
    // a NUL the instance fills the view, no offset past it exists to slice from, and the class
    // stays empty.
    const QByteArrayView rest = instance.size() < bytes.size() ? bytes.sliced(instance.size() + 1) : QByteArrayView();
    const QByteArrayView cls = upToNul(rest);
    return {QString::fromLocal8Bit(instance), QString::fromLocal8Bit(cls)};
}
