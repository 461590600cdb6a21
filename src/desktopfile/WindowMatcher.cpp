#include "desktopfile/WindowMatcher.h"

#include "desktopfile/FileNames.h"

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

// Every entry that runs this program, those shown in menus first.
QStringList byExecutable(const QList<DesktopAppInfo>& apps, const QString& executable) {
    if (executable.isEmpty())
        return {};
    const QString base = QFileInfo(executable).fileName();
    if (isRuntime(base))
        return {};
    QStringList shown, rest;
    for (const DesktopAppInfo& app : apps) {
        if (app.execProgram.isEmpty())
            continue;
        // An absolute Exec program names one file; a bare name is looked up on PATH, so only
        // its base name can be compared.
        const bool same = app.execProgram.startsWith(QLatin1Char('/'))
            ? app.execProgram == executable
            : app.execProgram == base;
        if (same)
            (app.shown ? shown : rest).append(app.id);
    }
    return shown + rest;
}

} // namespace

QStringList matchWindowCandidates(const WindowEvidence& w, const QList<DesktopAppInfo>& apps) {
    if (w.transientParentMatch)
        return {*w.transientParentMatch};

    for (const QString& id : {w.gtkApplicationId, withoutDesktopSuffix(QFileInfo(w.kdeDesktopFile).fileName()),
                              w.sandboxId})
        if (const DesktopAppInfo* app = byId(apps, id))
            return {app->id};

    for (const QString& cls : {w.wmClassInstance, w.wmClassClass})
        if (const QStringList ids = byStartupWMClass(apps, cls); !ids.isEmpty())
            return ids;

    for (const QString& id : {w.wmClassInstance, w.wmClassClass, normalisedClass(w.wmClassInstance),
                              normalisedClass(w.wmClassClass)})
        if (const DesktopAppInfo* app = byId(apps, id))
            return {app->id};

    // Only GLib launchers that name the entry as well as the process set this; GLib 2.74's own
    // launcher sets the process alone, and then it says nothing.
    if (!w.launchedDesktopFile.isEmpty() && w.pid != 0 && w.launchedDesktopFilePid == w.pid)
        if (const DesktopAppInfo* app =
                byId(apps, withoutDesktopSuffix(QFileInfo(w.launchedDesktopFile).fileName())))
            return {app->id};

    return byExecutable(apps, w.executable);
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
