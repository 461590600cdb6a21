#pragma once

#include "desktopfile/DesktopAppInfo.h"
#include "desktopfile/DesktopEntry.h"

#include <QList>
#include <QString>
#include <optional>

class ApplicationFolders;

// How deep below an application folder entries are read (and so how deep a watcher looks).
inline constexpr int applicationSubfolderDepth = 4;

// The entry at path, read through the folders: nothing when it cannot be read or is no
// desktop entry.
std::optional<DesktopEntry> readDesktopEntry(const ApplicationFolders& folders, const QString& path);

// The name a menu shows for an application entry: the translated Name, then GenericName, then
// the file name without ".desktop".
QString applicationDisplayName(const DesktopEntry& entry, const QString& fileName, const QString& locale);

// Every application entry of the application folders and their subfolders: what the window
// guard needs to tell which windows belong to which application. The first entry of an ID in
// folder order decides whether it is shown, even when it masks the ID (Hidden=true, NoDisplay=true,
// or no application at all); the entries it masks still give their evidence (StartupWMClass,
// Exec program) under the same ID, as records that are not shown, so a guarded application's
// windows are recognised whatever the user's own copy of its entry says.
QList<DesktopAppInfo> installedApplicationInfos(const ApplicationFolders& folders);
