#pragma once

#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

// What a window property says, decoded from the raw value the X server sends: its format (8,
// 16 or 32 bits per item) and its bytes. Any client can write any property in any format and
// length, so nothing here trusts either: a value of the wrong format says nothing, a partial
// item at the end is dropped, and text is cut at a bound.

// WM_CLASS is read whole up to this many bytes: its class comes after an instance of any length.
constexpr qsizetype MaxWmClassBytes = 64 * 1024;
// Any other text property (application ids, desktop file names).
constexpr qsizetype MaxPropertyTextBytes = 4 * 1024;

// The first 32-bit item (a CARDINAL such as _NET_WM_PID, or a WINDOW), if there is a whole one.
std::optional<quint32> propertyCardinal(int format, QByteArrayView bytes);

// Every whole 32-bit item (ATOM or WINDOW lists), in order.
QList<quint32> propertyCardinals(int format, QByteArrayView bytes);

// 8-bit text up to its first NUL (_GTK_APPLICATION_ID, _KDE_NET_WM_DESKTOP_FILE), as UTF-8.
QString propertyText(int format, QByteArrayView bytes);

// WM_CLASS: instance and class, each ended by a NUL (the last one's NUL may be missing), in the
// client's locale encoding. Neither decodes to more than MaxWmClassBytes characters.
QPair<QString, QString> propertyWmClass(int format, QByteArrayView bytes);
