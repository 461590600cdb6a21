// A window's identity as any X client may write it (and a Wayland app id as any client may
// declare it), decoded the way the window guard decodes it and matched against a small fixed
// catalog. The input is a run of records: kind, format, 16-bit length, bytes.
// Invariants: no decoded text beyond its bound; only installed applications are named; a window
// whose WM_CLASS fits several entries is every one of theirs, so when any of them is guarded the
// window is hidden; the compositor agent's lookups guard exactly the app ids the matcher does.
#include "desktopfile/WaylandAppIdMatcher.h"
#include "desktopfile/WindowMatcher.h"
#include "desktopfile/WindowProperties.h"

#include <QFileInfo>
#include <QSet>

#include <cstdlib>

namespace {

void check(bool ok) {
    if (!ok)
        std::abort();
}

// Three entries share one StartupWMClass; the guarded one sorts neither first nor last.
const QList<DesktopAppInfo>& catalog() {
    static const QList<DesktopAppInfo> apps = {
        {"org.example.Plain", "Shared", "plain", true, {}},   {"org.example.Secret", "Shared", "secret", true, {}},
        {"org.example.Quiet", "Shared", "quiet", false, {}},  {"org.example.Notes", "NotesClass", "notes", true, {}},
        {"secretapp", "", "/opt/secret/secretapp", true, {}}, {"org.example.Editor", "", "editor", true, {}},
        {"org.example.EditorLite", "", "editor", false, {}},
    };
    return apps;
}

const QStringList& guarded() {
    static const QStringList ids = {"org.example.Secret", "secretapp", "org.example.Editor", "org.example.Gone"};
    return ids;
}

bool installed(const QString& id) {
    for (const DesktopAppInfo& app : catalog())
        if (app.id == id)
            return true;
    return false;
}

bool anyGuarded(const QStringList& ids) {
    for (const QString& id : ids)
        if (guarded().contains(id))
            return true;
    return false;
}

QStringList claimingClass(const QString& cls) {
    QStringList ids;
    if (!cls.isEmpty())
        for (const DesktopAppInfo& app : catalog())
            if (app.startupWMClass == cls)
                ids.append(app.id);
    return ids;
}

QString withoutDesktop(QString id) {
    if (id.endsWith(QLatin1String(".desktop")))
        id.chop(8);
    return id;
}

void checkWindow(const WindowEvidence& e) {
    const QStringList ids = matchWindowCandidates(e, catalog());
    check(QSet<QString>(ids.cbegin(), ids.cend()).size() == ids.size());
    for (const QString& id : ids)
        check(installed(id));
    check(matchWindow(e, catalog()) == (ids.isEmpty() ? std::nullopt : std::optional<QString>(ids.first())));

    // Application-id properties that name an entry decide alone; otherwise WM_CLASS against
    // StartupWMClass, the instance first: every entry claiming it fits.
    if (installed(e.gtkApplicationId) || installed(withoutDesktop(QFileInfo(e.kdeDesktopFile).fileName())))
        return;
    for (const QString& cls : {e.wmClassInstance, e.wmClassClass}) {
        const QStringList claiming = claimingClass(cls);
        if (claiming.isEmpty())
            continue;
        for (const QString& id : claiming)
            check(ids.contains(id));
        if (anyGuarded(claiming))
            check(anyGuarded(ids));  // when in doubt, hide
        return;
    }
}

void checkAppId(const QString& appId) {
    static const AgentRules rules = agentRules(guarded(), catalog());
    const QStringList installedMatches = matchWaylandAppIdCandidates(appId, catalog());
    for (const QString& id : installedMatches)
        check(installed(id));
    check(matchWaylandAppId(appId, catalog())
          == (installedMatches.isEmpty() ? std::nullopt : std::optional(installedMatches.first())));
    // The agent knows a guarded ID no entry has (the application was removed) by its own name.
    static const QList<DesktopAppInfo> known =
        catalog() + QList<DesktopAppInfo>{{"org.example.Gone", {}, {}, true, {}}};
    const QStringList matches = matchWaylandAppIdCandidates(appId, known);
    const QString bare = withoutDesktop(appId);
    const bool hides = agentRulesGuard(rules, appId);
    check(hides == (anyGuarded(matches) || (!bare.isEmpty() && guarded().contains(bare))));
    if (anyGuarded(claimingClass(bare)) && !installed(bare))
        check(hides);  // when in doubt, hide
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));
    WindowEvidence e;
    QStringList appIds;
    qsizetype at = 0;
    while (at + 4 <= input.size()) {
        const int kind = quint8(input[at]) % 6;
        const int formats[] = {8, 16, 32, 0};
        const int format = formats[quint8(input[at + 1]) % 4];
        const qsizetype length =
            std::min<qsizetype>(quint8(input[at + 2]) | quint8(input[at + 3]) << 8, input.size() - at - 4);
        const QByteArrayView bytes = input.sliced(at + 4, length);
        at += 4 + length;
        switch (kind) {
        case 0: {
            std::tie(e.wmClassInstance, e.wmClassClass) = propertyWmClass(format, bytes);
            check(e.wmClassInstance.size() <= MaxWmClassBytes && e.wmClassClass.size() <= MaxWmClassBytes);
            break;
        }
        case 1: {
            const QList<quint32> items = propertyCardinals(format, bytes);
            check(items.size() == (format == 32 ? bytes.size() / 4 : 0));
            e.pid = propertyCardinal(format, bytes).value_or(0);
            check(items.isEmpty() ? e.pid == 0 : e.pid == items.first());
            break;
        }
        case 2:
            e.gtkApplicationId = propertyText(format, bytes);
            check(e.gtkApplicationId.size() <= MaxPropertyTextBytes && !e.gtkApplicationId.contains(QChar(0)));
            break;
        case 3:
            e.kdeDesktopFile = propertyText(format, bytes);
            check(e.kdeDesktopFile.size() <= MaxPropertyTextBytes && !e.kdeDesktopFile.contains(QChar(0)));
            break;
        case 4:
            appIds.append(propertyText(8, bytes));
            break;
        case 5:
            e.executable = propertyText(8, bytes);
            break;
        }
    }
    checkWindow(e);
    for (const QString& id : appIds)
        checkAppId(id);
    return 0;
}
