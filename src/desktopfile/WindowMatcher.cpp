#include "desktopfile/WindowMatcher.h"

#include "desktopfile/FileNames.h"
#include "desktopfile/MatchLog.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

const DesktopAppInfo* byId(const QList<DesktopAppInfo>& apps, const QString& id) {
    if (id.isEmpty())
        return nullptr;
    for (const DesktopAppInfo& app : apps)
        if (app.id == id)
            return &app;
    return nullptr;
}

// Several entries may claim one StartupWMClass: all of them fit, the one whose ID is the class
// itself first, then those shown in menus, then the rest, each group in the order given.
QStringList byStartupWMClass(const QList<DesktopAppInfo>& apps, const QString& wmClass) {
    QStringList exact, shown, rest;
    if (wmClass.isEmpty())
        return {};
    for (const DesktopAppInfo& app : apps) {
        if (app.startupWMClass != wmClass)
            continue;
        (app.id == wmClass ? exact : app.shown ? shown : rest).append(app.id);
    }
    return exact + shown + rest;
}

QString normalisedClass(const QString& wmClass) {
    return wmClass.toLower().replace(QLatin1Char(' '), QLatin1Char('-'));
}

// Shells, interpreters, virtual machines and launchers run whatever program they are given, so
// their executable is shared by unrelated applications (every Java or Python program) and names
// none of them. Versioned names ("python3.11") included.
bool isRuntime(const QString& base) {
    static const QRegularExpression runtime(QStringLiteral(
        "^(?:(?:ba|da|z|k|mk|c|tc|fi)?sh|env|python|pypy|perl|ruby|node|nodejs|java|electron|mono|dotnet"
        "|wine|wine64|wine64-preloader|wine-preloader|gjs|wish|tclsh|lua|luajit|php|sudo|pkexec|flatpak|snap"
        "|bwrap|firejail)(?:[0-9][0-9.]*)?$"));
    return runtime.match(base).hasMatch();
}

// Every entry that runs this program, those shown in menus first. Only entries that name nothing
// more specific take part: one that names its windows (StartupWMClass) claims only those, and one
// whose Exec makes a distinct application of the program (a web app, a game of a launcher, a
// profile, a terminal with a class of its own) is not every window of the program.
QStringList byExecutable(const QList<DesktopAppInfo>& apps, const QString& executable) {
    if (executable.isEmpty())
        return {};
    const QString base = QFileInfo(executable).fileName();
    if (isRuntime(base))
        return {};
    QStringList shown, rest;
    for (const DesktopAppInfo& app : apps) {
        if (app.execProgram.isEmpty() || !app.startupWMClass.isEmpty() || app.execDistinct)
            continue;
        // An absolute Exec program names one file; a bare name is looked up on PATH, so only
        // its base name can be compared.
        const bool same =
            app.execProgram.startsWith(QLatin1Char('/')) ? app.execProgram == executable : app.execProgram == base;
        if (same)
            (app.shown ? shown : rest).append(app.id);
    }
    return shown + rest;
}

struct Decision {
    QStringList ids;
    const char* reason = "no evidence names an installed application";
};

Decision decide(const WindowEvidence& w, const QList<DesktopAppInfo>& apps) {
    if (w.transientParentMatch)
        return {{*w.transientParentMatch}, "transient for a window of it"};

    const std::pair<QString, const char*> ids[] = {
        {w.gtkApplicationId, "_GTK_APPLICATION_ID"},
        {withoutDesktopSuffix(QFileInfo(w.kdeDesktopFile).fileName()), "_KDE_NET_WM_DESKTOP_FILE"},
        {w.sandboxId, "sandbox application id"},
    };
    for (const auto& [id, reason] : ids)
        if (const DesktopAppInfo* app = byId(apps, id))
            return {{app->id}, reason};

    for (const QString& cls : {w.wmClassInstance, w.wmClassClass})
        if (QStringList ids = byStartupWMClass(apps, cls); !ids.isEmpty())
            return {std::move(ids), "WM_CLASS is its StartupWMClass"};

    for (const QString& id :
         {w.wmClassInstance, w.wmClassClass, normalisedClass(w.wmClassInstance), normalisedClass(w.wmClassClass)})
        if (const DesktopAppInfo* app = byId(apps, id))
            return {{app->id}, "WM_CLASS is its desktop file ID"};

    // Only GLib launchers that name the entry as well as the process set this; GLib 2.74's own
    // launcher sets the process alone, and then it says nothing.
    if (!w.launchedDesktopFile.isEmpty() && w.pid != 0 && w.launchedDesktopFilePid == w.pid)
        if (const DesktopAppInfo* app = byId(apps, withoutDesktopSuffix(QFileInfo(w.launchedDesktopFile).fileName())))
            return {{app->id}, "launched from its entry"};

    if (QStringList ids = byExecutable(apps, w.executable); !ids.isEmpty())
        return {std::move(ids), "the entry runs the window's program and names nothing more specific"};
    return {};
}

void logDecision(const WindowEvidence& w, const Decision& d) {
    if (!lcGuard().isDebugEnabled())
        return;
    const QString key = QStringLiteral("x|%1|%2|%3|%4|%5|%6")
                            .arg(w.pid)
                            .arg(w.wmClassInstance, w.wmClassClass, w.gtkApplicationId, w.kdeDesktopFile,
                                 w.transientParentMatch.value_or(QString()));
    const QString description = QStringLiteral("window of pid %1 (WM_CLASS \"%2\", \"%3\"; executable %4)")
                                    .arg(w.pid)
                                    .arg(w.wmClassInstance, w.wmClassClass, w.executable);
    logMatchDecision(key, d.ids, d.reason, description);
}

}  // namespace

QStringList matchWindowCandidates(const WindowEvidence& w, const QList<DesktopAppInfo>& apps) {
    Decision d = decide(w, apps);
    logDecision(w, d);
    return std::move(d.ids);
}

std::optional<QString> matchWindow(const WindowEvidence& w, const QList<DesktopAppInfo>& apps) {
    const QStringList ids = matchWindowCandidates(w, apps);
    if (ids.isEmpty())
        return std::nullopt;
    return ids.first();
}

ProcessFallback processFallback(const QStringList& processApps, bool waitedLongEnough) {
    if (processApps.size() == 1 || (processApps.size() > 1 && waitedLongEnough))
        return {processApps, false};
    return {{}, processApps.size() > 1};
}
