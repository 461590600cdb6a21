#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// The suffix of a desktop entry's file name; desktop file IDs do not carry it.
inline constexpr QStringView desktopSuffix = u".desktop";

// A name that stays inside the folder it is looked up in: not empty, no '/', no NUL, and not
// starting with '.' (no "..", no hidden files).
bool isPlainFileName(QStringView name);

// "name.desktop" with a non-empty name (the suffix is case-sensitive).
bool isDesktopFileName(QStringView name);

// The name without a trailing ".desktop"; other names unchanged.
QString withoutDesktopSuffix(QString name);

// The desktop file ID of an entry path, or empty when the path does not name a "*.desktop" file:
// the path below the innermost application folder that holds it with '/' as '-', or the bare
// file name for a file outside the folders.
QString desktopFileId(const QString& path, const QStringList& folders);
