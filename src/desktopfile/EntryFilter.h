#pragma once

#include <QStringList>

class ApplicationFolders;
class DesktopEntry;

// An application entry: Type=Application and not Hidden=true (Hidden means the entry was
// deleted, typically by a user's copy masking a system one).
bool isApplicationEntry(const DesktopEntry& entry);

// Whether the entry is meant for one of the session's desktops. The first desktop in the
// session's list that OnlyShowIn or NotShowIn names decides; when none is named, the entry is
// shown unless it has an OnlyShowIn list.
bool isShownOnDesktops(const DesktopEntry& entry, const QStringList& currentDesktops);

// An application a menu of this session lists: an application entry, not NoDisplay=true, shown
// on the current desktops, and whose TryExec program (when given) is installed.
bool isListedApplication(const DesktopEntry& entry, const QStringList& currentDesktops,
                         const ApplicationFolders& folders);
