#pragma once

#include <QString>

// Earlier versions wrote their autostart entry as "velmora.desktop"; the entry is now named for
// the desktop file ID. Moves an entry of ours (it carries the login-item marker) to the new name
// once, keeping whatever the user set in it (switched off stays off), so nobody's "Open at
// login" is lost or doubled. An entry under the old name that is not ours is left alone.
// Returns true when it moved or removed the old entry.
bool takeOverLegacyAutostartEntry(const QString& autostartDir, const QString& desktopFileID);

inline const QString legacyAutostartEntryName = QStringLiteral("velmora.desktop");
