#pragma once

#include "desktopfile/DesktopAppInfo.h"

#include <QList>
#include <QStringList>
#include <QString>
#include <optional>

// Everything known about one top-level window that can tell which application it belongs to.
// Empty strings and absent values mean "not known" (not set, or not readable).
struct WindowEvidence {
    std::optional<QString> transientParentMatch;  // the match of the window it is transient for
    QString gtkApplicationId;                     // _GTK_APPLICATION_ID
    QString kdeDesktopFile;                       // _KDE_NET_WM_DESKTOP_FILE
    QString sandboxId;                            // flatpak or snap application id of the process
    QString wmClassInstance;                      // WM_CLASS, first string
    QString wmClassClass;                         // WM_CLASS, second string
    QString launchedDesktopFile;                  // GIO_LAUNCHED_DESKTOP_FILE of the process
    qint64 launchedDesktopFilePid = 0;            // GIO_LAUNCHED_DESKTOP_FILE_PID of the process
    qint64 pid = 0;                               // the window's process, 0 when unknown
    QString executable;                           // the process's executable path
};

// The desktop file IDs of the applications the window may belong to, the likeliest first; empty
// when none. The evidence is weighed in the order desktop shells use: transient parent,
// application-id properties, sandbox, WM_CLASS against StartupWMClass, WM_CLASS as a file ID,
// launch environment, executable. The first kind of evidence that names any application decides;
// where it fits several (entries sharing a StartupWMClass or a program), all of them are given,
// so a window that may be a guarded application's is treated as one. The executable speaks only
// for entries that name nothing more specific: an entry with a StartupWMClass claims only the
// windows of that class, and one whose Exec makes a distinct application of its program (see
// execMakesDistinctApplication) none of the program's other windows.
QStringList matchWindowCandidates(const WindowEvidence& window, const QList<DesktopAppInfo>& apps);

// The likeliest of them, or nothing.
std::optional<QString> matchWindow(const WindowEvidence& window, const QList<DesktopAppInfo>& apps);

// The applications a window with no evidence of its own is given, from the applications the other
// windows of its process show. A process showing one application owns its stray windows (dialogs
// without a parent, tool windows with a class of their own): they are that application's at once.
// A process showing several (an office suite) first gives the window a short while to name its
// own application, as such programs map a window with a generic class and set the real one
// moments later; once that while is over, it may be any of them.
struct ProcessFallback {
    QStringList candidates;  // empty: none (yet)
    bool wait = false;       // ask again once the while is over
    friend bool operator==(const ProcessFallback&, const ProcessFallback&) = default;
};
ProcessFallback processFallback(const QStringList& processApps, bool waitedLongEnough);
