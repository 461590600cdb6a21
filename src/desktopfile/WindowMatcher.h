#pragma once

#include "desktopfile/DesktopAppInfo.h"

#include <QList>
#include <QString>
#include <optional>

// Everything known about one top-level window that can tell which application it belongs to.
// Empty strings and absent values mean "not known" (not set, or not readable).
struct WindowEvidence {
    std::optional<QString> transientParentMatch;  // the match of the window it is transient for
    QString gtkApplicationId;                      // _GTK_APPLICATION_ID
    QString kdeDesktopFile;                        // _KDE_NET_WM_DESKTOP_FILE
    QString sandboxId;                             // flatpak or snap application id of the process
    QString wmClassInstance;                       // WM_CLASS, first string
    QString wmClassClass;                          // WM_CLASS, second string
    QString launchedDesktopFile;                   // GIO_LAUNCHED_DESKTOP_FILE of the process
    qint64 launchedDesktopFilePid = 0;             // GIO_LAUNCHED_DESKTOP_FILE_PID of the process
    qint64 pid = 0;                                // the window's process, 0 when unknown
    QString executable;                            // the process's executable path
};

// The desktop file ID of the application the window belongs to, or nothing. The evidence is
// weighed in the order desktop shells use: transient parent, application-id properties, sandbox,
// WM_CLASS against StartupWMClass, WM_CLASS as a file ID, launch environment, executable.
std::optional<QString> matchWindow(const WindowEvidence& window, const QList<DesktopAppInfo>& apps);
