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

// Several entries may claim one StartupWMClass: the one whose ID is the class itself wins, then
// one shown in menus, then the first.
const DesktopAppInfo* byStartupWMClass(const QList<DesktopAppInfo>& apps, const QString& wmClass) {
    if (wmClass.isEmpty())
        return nullptr;
    const DesktopAppInfo* shown = nullptr;
    const DesktopAppInfo* any = nullptr;
    for (const DesktopAppInfo& app : apps) {
        if (app.startupWMClass != wmClass)
            continue;
        if (app.id == wmClass)
            return &app;
        if (!shown && app.shown)
            shown = &app;
        if (!any)
            any = &app;
    }
    return shown ? shown : any;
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

const DesktopAppInfo* byExecutable(const QList<DesktopAppInfo>& apps, const QString& executable) {
    if (executable.isEmpty())
        return nullptr;
    const QString base = QFileInfo(executable).fileName();
    if (isRuntime(base))
        return nullptr;
    const DesktopAppInfo* any = nullptr;
    for (const DesktopAppInfo& app : apps) {
        if (app.execProgram.isEmpty())
            continue;
        // An absolute Exec program names one file; a bare name is looked up on PATH, so only
        // its base name can be compared.
        const bool same = app.execProgram.startsWith(QLatin1Char('/'))
            ? app.execProgram == executable
            : app.execProgram == base;
        if (!same)
            continue;
        if (app.shown)
            return &app;
        if (!any)
            any = &app;
    }
    return any;
}

} // namespace

std::optional<QString> matchWindow(const WindowEvidence& w, const QList<DesktopAppInfo>& apps) {
    if (w.transientParentMatch)
        return w.transientParentMatch;

    for (const QString& id : {w.gtkApplicationId, withoutDesktopSuffix(QFileInfo(w.kdeDesktopFile).fileName()),
                              w.sandboxId})
        if (const DesktopAppInfo* app = byId(apps, id))
            return app->id;

    for (const QString& cls : {w.wmClassInstance, w.wmClassClass})
        if (const DesktopAppInfo* app = byStartupWMClass(apps, cls))
            return app->id;

    for (const QString& id : {w.wmClassInstance, w.wmClassClass, normalisedClass(w.wmClassInstance),
                              normalisedClass(w.wmClassClass)})
        if (const DesktopAppInfo* app = byId(apps, id))
            return app->id;

    if (!w.launchedDesktopFile.isEmpty() && w.pid != 0 && w.launchedDesktopFilePid == w.pid)
        if (const DesktopAppInfo* app =
                byId(apps, withoutDesktopSuffix(QFileInfo(w.launchedDesktopFile).fileName())))
            return app->id;

    if (const DesktopAppInfo* app = byExecutable(apps, w.executable))
        return app->id;
    return std::nullopt;
}
