#include "platform/linux/wayland/KWinWorkspace.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <unistd.h>

namespace {

const QString kwinService = QStringLiteral("org.kde.KWin");
const QString scriptingPath = QStringLiteral("/Scripting");
const QString scriptingInterface = QStringLiteral("org.kde.kwin.Scripting");
// Plugin names: one agent at a time, alternating so a replacement is loaded before the old one
// goes; hide scripts numbered. A program that crashed leaves its agent loaded until we start
// again and unload these names.
const QString agentPrefix = QStringLiteral("velmora-agent-");
const QString hidePrefix = QStringLiteral("velmora-hide-");

QDBusMessage scriptingCall(const QString& method, const QVariantList& args) {
    QDBusMessage call = QDBusMessage::createMethodCall(kwinService, scriptingPath, scriptingInterface, method);
    call.setArguments(args);
    return call;
}

// KWin runs the file with the compositor's powers: it lives in a folder only we can write.
QString privateScriptDir() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        base = QDir::tempPath();
    const QString dir = base + QStringLiteral("/velmora-kwin-") + QString::number(getuid());
    QDir().mkpath(dir);
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return dir;
}

} // namespace

KWinWorkspace::KWinWorkspace(QDBusConnection bus, std::function<QList<DesktopAppInfo>()> apps)
    : MirroredWorkspace(std::move(apps)), bus_(std::move(bus)), scriptDir_(privateScriptDir()) {
    target_ = KWinReportTarget{bus_.baseService(), objectPath, QStringLiteral("com.orrinvale.Velmora.KWinAgent")};
}

std::unique_ptr<KWinWorkspace> KWinWorkspace::connect(QDBusConnection bus,
                                                      std::function<QList<DesktopAppInfo>()> apps) {
    if (!bus.isConnected() || !bus.interface())
        return nullptr;
    const QDBusReply<QString> owner = bus.interface()->serviceOwner(kwinService);
    if (!owner.isValid())
        return nullptr;
    std::unique_ptr<KWinWorkspace> workspace(new KWinWorkspace(bus, std::move(apps)));
    workspace->kwinOwner_ = owner.value();
    if (!bus.registerObject(objectPath, workspace.get(), QDBusConnection::ExportScriptableSlots))
        return nullptr;
    // Left over from an earlier run of ours that did not quit cleanly.
    for (const QString& name : {agentPrefix + QLatin1Char('a'), agentPrefix + QLatin1Char('b')})
        workspace->unloadScript(name);
    if (!workspace->loadAgent()) {
        bus.unregisterObject(objectPath);
        return nullptr;
    }
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, workspace.get(), &KWinWorkspace::unloadScripts);
    return workspace;
}

KWinWorkspace::~KWinWorkspace() {
    unloadScripts();
    bus_.unregisterObject(objectPath);
}

void KWinWorkspace::setGuardPolicy(bool guardEnabled, const QStringList& guardedBundleIDs) {
    if (guardEnabled == guardEnabled_ && guardedBundleIDs == guardedBundleIDs_ && !agentPlugin_.isEmpty())
        return;
    guardEnabled_ = guardEnabled;
    guardedBundleIDs_ = guardedBundleIDs;
    // Applications installed since are matched by the new script too.
    MirroredWorkspace::applicationsChanged();
    loadAgent();
}

void KWinWorkspace::applicationsChanged() {
    MirroredWorkspace::applicationsChanged();
    if (!agentPlugin_.isEmpty())
        loadAgent();
}

bool KWinWorkspace::loadAgent() {
    const QString previous = agentPlugin_;
    const QString plugin = agentPrefix + (previous.endsWith(QLatin1Char('a')) ? QLatin1Char('b') : QLatin1Char('a'));
    ++generation_;
    const QString generation = plugin + QLatin1Char('/') + QString::number(generation_);
    const QByteArray source =
        kwinAgentScript(target_, generation, guardEnabled_, agentRules(guardedBundleIDs_, applications()), concealed_);
    if (!loadScript(plugin, source))
        return false;
    agentPlugin_ = plugin;
    agentGeneration_ = generation;
    reportedByAgent_.clear();
    ready_ = false;
    // Both run for a moment: nothing is left unguarded in between, and the old one's reports
    // are ignored from now on.
    if (!previous.isEmpty())
        unloadScript(previous);
    return true;
}

bool KWinWorkspace::loadScript(const QString& pluginName, const QByteArray& source) {
    unloadScript(pluginName);
    const QString path = scriptDir_ + QLatin1Char('/') + pluginName + QStringLiteral(".js");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(source) != source.size())
        return false;
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    file.close();
    const QDBusMessage loaded = bus_.call(scriptingCall(QStringLiteral("loadScript"), {path, pluginName}));
    if (loaded.type() != QDBusMessage::ReplyMessage || loaded.arguments().value(0).toInt() < 0)
        return false;
    // "start" runs every loaded script not yet running. Running the script through its own
    // object path is unreliable: KWin 5.27 can hand a new script the number of one still loaded.
    const QDBusMessage started = bus_.call(scriptingCall(QStringLiteral("start"), {}));
    return started.type() == QDBusMessage::ReplyMessage;
}

void KWinWorkspace::unloadScript(const QString& pluginName) {
    bus_.call(scriptingCall(QStringLiteral("unloadScript"), {pluginName}));
    QFile::remove(scriptDir_ + QLatin1Char('/') + pluginName + QStringLiteral(".js"));
}

void KWinWorkspace::unloadScripts() {
    // Windows we took off the task switcher, task bar and pager go back before we leave.
    // KWin reads and runs a script after `start` returns: we wait for its word, briefly.
    if (!concealed_.isEmpty()) {
        const QString plugin = QStringLiteral("velmora-reveal");
        if (loadScript(plugin, kwinRevealScript(target_, plugin, QStringList(concealed_.cbegin(), concealed_.cend())))) {
            pendingHideScripts_.insert(plugin);
            QElapsedTimer waited;
            waited.start();
            while (pendingHideScripts_.contains(plugin) && waited.elapsed() < 1000)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        concealed_.clear();
    }
    if (!agentPlugin_.isEmpty())
        unloadScript(agentPlugin_);
    agentPlugin_.clear();
    agentGeneration_.clear();
    for (const QString& name : std::as_const(pendingHideScripts_))
        unloadScript(name);
    pendingHideScripts_.clear();
    ready_ = false;
}

void KWinWorkspace::minimizeWindows(const QStringList& keys) {
    const QString plugin = hidePrefix + QString::number(++generation_);
    if (loadScript(plugin, kwinHideScript(target_, plugin, keys)))
        pendingHideScripts_.insert(plugin);
}

bool KWinWorkspace::fromKWin() {
    if (!calledFromDBus())
        return true;  // a direct call (tests)
    const QString sender = message().service();
    if (sender == kwinOwner_)
        return true;
    // KWin may have restarted since.
    const QDBusReply<QString> owner = bus_.interface()->serviceOwner(kwinService);
    if (owner.isValid())
        kwinOwner_ = owner.value();
    return sender == kwinOwner_;
}

void KWinWorkspace::report(const QString& generation, const QString& event, const QString& key,
                           const QString& appId, const QString& resourceClass, const QString& pid,
                           const QString& minimized, const QString& kind) {
    if (!fromKWin())
        return;
    if (event == QLatin1String("done")) {
        if (pendingHideScripts_.remove(generation))
            unloadScript(generation);
        return;
    }
    // What any agent of ours did to a window's task bar entries, the one going included: the
    // next one, or our quitting, puts it back.
    if (generation.startsWith(agentPrefix)) {
        if (event == QLatin1String("concealed")) {
            concealed_.insert(key);
            return;
        }
        if (event == QLatin1String("revealed")) {
            concealed_.remove(key);
            return;
        }
    }
    // Only the script now loaded speaks for the windows.
    if (generation.isEmpty() || generation != agentGeneration_)
        return;
    if (event == QLatin1String("removed"))
        concealed_.remove(key);
    if (event == QLatin1String("ready")) {
        ready_ = true;
        // Windows that went while the scripts changed places: the old one's word is not taken.
        for (const QString& known : windowKeys())
            if (!reportedByAgent_.contains(known))
                windowRemoved(known);
        // The file has been read; KWin keeps the script in memory.
        QFile::remove(scriptDir_ + QLatin1Char('/') + agentPlugin_ + QStringLiteral(".js"));
        return;
    }
    reportedByAgent_.insert(key);
    MirroredWindow window;
    window.key = key;
    // A Wayland window names its application by its app id; an X window by its class.
    window.appId = appId.isEmpty() ? resourceClass : appId;
    window.pid = pid.toLongLong();
    window.minimized = minimized == QLatin1String("1");
    window.ordinary = kind == QLatin1String("ordinary");
    agentReported(event, window);
}
