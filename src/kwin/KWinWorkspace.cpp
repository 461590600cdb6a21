#include "kwin/KWinWorkspace.h"

#include "files/RegularFile.h"
#include "platform/LogCategories.h"
#include "session/BusDaemon.h"
#include "session/DBusCalls.h"
#include "wayland/AgentKey.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>

namespace {

const QString kwinService = QStringLiteral("org.kde.KWin");
const QString scriptingPath = QStringLiteral("/Scripting");
const QString scriptingInterface = QStringLiteral("org.kde.kwin.Scripting");
const QString ownName = QStringLiteral("com.orrinvale.Velmora");

QDBusMessage scriptingCall(const QString& method, const QVariantList& args = {}) {
    QDBusMessage call = QDBusMessage::createMethodCall(kwinService, scriptingPath, scriptingInterface, method);
    call.setArguments(args);
    return call;
}

// Calls KWin without waiting; the answer, or the failure (logged), goes to done.
void callKWin(QDBusConnection& bus, QObject* context, const QDBusMessage& call,
              std::function<void(const QDBusMessage&)> done = {}) {
    callWithoutWaiting(bus, call, context, [method = call.member(), done = std::move(done)](const QDBusMessage& reply) {
        if (reply.type() == QDBusMessage::ErrorMessage)
            qCWarning(lcKWin) << "KWin's" << method << "failed:" << reply.errorMessage();
        if (done)
            done(reply);
    });
}

// Each workspace object is a run of its own to the script (tests make several in one process).
int nextRun = 0;

}  // namespace

KWinWorkspace::KWinWorkspace(QDBusConnection bus, std::function<QList<DesktopAppInfo>()> apps)
    : MirroredWorkspace(std::move(apps)), bus_(std::move(bus)) {
    client_ = bus_.baseService() + QLatin1Char('#') + QString::number(++nextRun);
    graceMs_ = agentGraceMs();
    beatMs_ = std::min(5000, std::max(250, graceMs_ / 6));
    beat_.setInterval(beatMs_);
    QObject::connect(&beat_, &QTimer::timeout, this, &KWinWorkspace::answerWaiting);
    beat_.start();
}

std::unique_ptr<KWinWorkspace> KWinWorkspace::connect(QDBusConnection bus,
                                                      std::function<QList<DesktopAppInfo>()> apps) {
    if (!bus.isConnected())
        return nullptr;
    // Questions to the bus itself; KWin is only ever called without waiting.
    const std::optional<QString> owner = busNameOwner(bus, kwinService);
    if (!owner) {
        qCWarning(lcKWin) << "KWin is not on the session bus";
        return nullptr;
    }
    // The script calls this name (the program owns it already, as its single instance); a
    // Velmora already running keeps it.
    bool registered = false;
    if (busNameOwner(bus, ownName) != bus.baseService()) {
        if (!busRequestName(bus, ownName)) {
            qCWarning(lcKWin) << "cannot own" << ownName << "(is Velmora already running?)";
            return nullptr;
        }
        registered = true;
    }
    std::unique_ptr<KWinWorkspace> workspace(new KWinWorkspace(bus, std::move(apps)));
    workspace->kwinOwner_ = *owner;
    workspace->registeredName_ = registered;
    if (!bus.registerObject(objectPath, workspace.get(), QDBusConnection::ExportScriptableSlots)) {
        qCWarning(lcKWin) << "cannot export" << objectPath;
        return nullptr;
    }
    // KWin restarted (a crash, a new session's KWin): the new one gets the script again.
    workspace->kwinWatcher_ =
        new QDBusServiceWatcher(kwinService, bus, QDBusServiceWatcher::WatchForOwnerChange, workspace.get());
    QObject::connect(workspace->kwinWatcher_, &QDBusServiceWatcher::serviceOwnerChanged, workspace.get(),
                     [self = workspace.get()](const QString&, const QString&, const QString& newOwner) {
                         self->kwinOwner_ = newOwner;
                         self->ready_ = false;
                         self->scriptId_ = -1;
                         if (!newOwner.isEmpty())
                             self->startAgent();
                     });
    workspace->startAgent();
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, workspace.get(), &KWinWorkspace::release);
    return workspace;
}

KWinWorkspace::~KWinWorkspace() {
    release();
    bus_.unregisterObject(objectPath);
    if (registeredName_)
        bus_.unregisterService(ownName);
}

QString KWinWorkspace::agentFolder() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") || base.isEmpty())
        return {};
    return base + QStringLiteral("/velmora-kwin-agent");
}

void KWinWorkspace::startAgent() {
    // A script of ours still loaded (an earlier run that crashed or was killed, or one that quit
    // while it could not unload it) asks for us by name: it is taken over, not loaded again,
    // with the key that run left in our private folder.
    callKWin(
        bus_, this, scriptingCall(QStringLiteral("isScriptLoaded"), {pluginName}), [this](const QDBusMessage& reply) {
            if (reply.type() != QDBusMessage::ReplyMessage)
                return;
            if (!reply.arguments().value(0).toBool()) {
                loadAgent();
                return;
            }
            const QString folder = agentFolder();
            const RegularFileRead read = folder.isEmpty()
                                             ? RegularFileRead{}
                                             : readRegularFile(QFile::encodeName(folder + QStringLiteral("/key")), 256);
            const QByteArray key = read.bytes.trimmed();
            if (read.status == RegularFileRead::Status::Read && !key.isEmpty() && !kwinAgentScript(key).isEmpty()) {
                qCDebug(lcKWin) << "taking over the agent script already loaded";
                key_ = key;
                return;
            }
            // Its key is lost (or it is an earlier version's script): it could never
            // believe us. It goes, and a new one comes.
            qCWarning(lcKWin) << "the agent script already loaded has no key of ours; loading it again";
            callKWin(bus_, this, scriptingCall(QStringLiteral("unloadScript"), {pluginName}),
                     [this](const QDBusMessage&) { loadAgent(); });
        });
}

void KWinWorkspace::loadAgent() {
    // KWin reads the file after `start` returns; it goes once the script has spoken to us.
    const QString dir = agentFolder();
    if (dir.isEmpty()) {
        qCWarning(lcKWin) << "no XDG_RUNTIME_DIR: nowhere private to put the agent script for KWin";
        return;
    }
    const QByteArray key = newAgentKey();
    QString error;
    // The key stays for a Velmora started later in this session, to take the script over.
    if (!writePrivateFile(dir, QStringLiteral("key"), key, &error)
        || !writePrivateFile(dir, QStringLiteral("agent.js"), kwinAgentScript(key), &error)) {
        qCWarning(lcKWin).noquote() << "cannot write the agent script:" << error;
        return;
    }
    key_ = key;
    scriptPath_ = dir + QStringLiteral("/agent.js");
    callKWin(bus_, this, scriptingCall(QStringLiteral("loadScript"), {scriptPath_, pluginName}),
             [this](const QDBusMessage& reply) {
                 if (reply.type() != QDBusMessage::ReplyMessage)
                     return;
                 const int id = reply.arguments().value(0).toInt();
                 if (id < 0) {
                     qCWarning(lcKWin) << "KWin did not load the agent script";
                     return;
                 }
                 scriptId_ = id;
                 // "start" runs every loaded script not yet running. Running ours through its own
                 // object path is unreliable: KWin 5.27 can hand a new script the number of one
                 // still loaded.
                 callKWin(bus_, this, scriptingCall(QStringLiteral("start")));
             });
}

void KWinWorkspace::guardPolicyChanged() {
    // Applications installed since are matched by the new rules too.
    MirroredWorkspace::applicationsChanged();
    policyChanged();
}

void KWinWorkspace::applicationsChanged() {
    MirroredWorkspace::applicationsChanged();
    policyChanged();
}

int KWinWorkspace::minimizeWindows(const QStringList& keys) {
    int asked = 0;
    for (const QString& key : keys)
        if (!hideNow_.contains(key)) {
            hideNow_.append(key);
            ++asked;
        }
    policyChanged();
    return asked;
}

void KWinWorkspace::policyChanged() {
    if (released_)
        return;
    ++version_;
    answerWaiting();
}

QByteArray KWinWorkspace::currentMessage() const {
    KWinAgentMessage m;
    m.client = client_;
    m.version = client_ + QLatin1Char('/') + QString::number(version_);
    m.enabled = guardPolicy().enabled() && !releasing_;
    m.rules = agentRules(guardPolicy().guardedIds(), applications());
    m.beatMs = beatMs_;
    m.graceMs = graceMs_;
    m.hide = hideNow_;
    m.release = releasing_;
    return kwinAgentMessage(m);
}

void KWinWorkspace::answerWaiting() {
    if (waiting_.isEmpty())
        return;
    const QByteArray message = currentMessage();
    qCDebug(lcKWin) << "policy" << version_ << "to the agent script: Guard" << (guardPolicy().enabled() && !releasing_)
                    << "hide now" << hideNow_.size() << "release" << releasing_;
    for (const OpenCall& open : std::as_const(waiting_)) {
        // A signed call we hold no key for (its key was lost) gets no answer: the script would drop it.
        if (open.nonce && key_.isEmpty())
            continue;
        const QString text = open.nonce ? kwinSignedAnswer(key_, *open.nonce, message) : QString::fromUtf8(message);
        if (!bus_.send(open.call.createReply(text)))
            qCWarning(lcKWin) << "cannot answer the agent script:" << bus_.lastError().message();
    }
    waiting_.clear();
    hideNow_.clear();
}

bool KWinWorkspace::fromKWin() {
    // A direct call (tests), or KWin's connection; the watcher keeps its name current.
    return !calledFromDBus() || message().service() == kwinOwner_;
}

QString KWinWorkspace::policy(const QString& seenVersion, const QString& nonce) {
    return policyCall(seenVersion, nonce);
}

QString KWinWorkspace::policy(const QString& seenVersion) { return policyCall(seenVersion, std::nullopt); }

QString KWinWorkspace::policyCall(const QString& seenVersion, std::optional<QString> nonce) {
    if (!fromKWin()) {
        sendErrorReply(QDBusError::AccessDenied, QStringLiteral("Only KWin may ask"));
        return {};
    }
    if (!calledFromDBus())
        return nonce ? kwinSignedAnswer(key_, *nonce, currentMessage()) : QString::fromUtf8(currentMessage());
    setDelayedReply(true);
    waiting_.append(OpenCall{message(), std::move(nonce)});
    seenVersion_ = seenVersion;
    // While we quit, the answer is at once "release": the script is not left waiting on us.
    if (releasing_ || seenVersion != client_ + QLatin1Char('/') + QString::number(version_))
        answerWaiting();
    return {};
}

void KWinWorkspace::report(const QString& client, const QString& event, const QString& key, const QString& appId,
                           const QString& resourceClass, const QString& pid, const QString& minimized,
                           const QString& kind) {
    // Only the script, speaking to this run of ours, speaks for the windows.
    if (!fromKWin() || client != client_)
        return;
    if (event == QLatin1String("released")) {
        released_ = true;
        return;
    }
    if (event == QLatin1String("ready")) {
        ready_ = true;
        // Windows that went while no one listened: the script's word is all there is.
        for (const QString& known : windowKeys())
            if (!reportedByAgent_.contains(known))
                windowRemoved(known);
        // The file has been read; KWin keeps the script in memory.
        if (!scriptPath_.isEmpty() && !QFile::remove(scriptPath_))
            qCDebug(lcKWin) << "the agent script's file was already gone";
        scriptPath_.clear();
        return;
    }
    reportedByAgent_.insert(key);
    MirroredWindow window;
    window.key = key;
    window.appId = waylandWindowAppId(appId, resourceClass);
    window.pid = pid.toLongLong();
    window.minimized = minimized == QLatin1String("1");
    window.ordinary = kind == QLatin1String("ordinary");
    agentReported(event, window);
}

bool KWinWorkspace::policyInForce() const {
    return ready_ && seenVersion_ == client_ + QLatin1Char('/') + QString::number(version_);
}

void KWinWorkspace::release() {
    if (releasing_)
        return;
    releasing_ = true;
    beat_.stop();
    // The script puts back what it changed before we leave; it answers within a turn of
    // KWin's, so we wait for its word, briefly, and only when it is listening.
    if (!waiting_.isEmpty()) {
        ++version_;
        answerWaiting();
        QElapsedTimer waited;
        waited.start();
        while (!released_ && waited.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        if (!released_)
            qCWarning(lcKWin) << "the agent script did not confirm it let go";
    }
    unloadIfLast();
    ready_ = false;
}

// KWin 5.27 numbers a new script by how many are loaded: unloading one that is not the last
// gives the next script loaded (another program's) the number of one still running, and that
// program's script then never runs. Ours goes only when it is the last; otherwise it stays,
// idle, and the next Velmora takes it over.
void KWinWorkspace::unloadIfLast() {
    if (scriptId_ < 0 || kwinOwner_.isEmpty())
        return;
    int highest = -1;
    // 5.27 puts script N at /N, KWin 6 at /Scripting/ScriptN. Asked at quit, with a short limit.
    for (const auto& [path, pattern] : {std::pair{QStringLiteral("/"), QStringLiteral("^(\\d+)$")},
                                        std::pair{scriptingPath, QStringLiteral("^Script(\\d+)$")}}) {
        const QDBusMessage reply = bus_.call(
            QDBusMessage::createMethodCall(kwinService, path, QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                           QStringLiteral("Introspect")),
            QDBus::Block, 500);
        if (reply.type() != QDBusMessage::ReplyMessage) {
            qCWarning(lcKWin) << "cannot tell whether our script is KWin's last:" << reply.errorMessage();
            return;
        }
        static const QRegularExpression node(QStringLiteral("<node name=\"([^\"]+)\""));
        const QRegularExpression number(pattern);
        for (auto it = node.globalMatch(reply.arguments().value(0).toString()); it.hasNext();) {
            const QRegularExpressionMatch m = number.match(it.next().captured(1));
            if (m.hasMatch())
                highest = std::max(highest, m.captured(1).toInt());
        }
    }
    if (highest != scriptId_) {
        qCDebug(lcKWin) << "leaving our script loaded: script" << highest << "came after it";
        return;
    }
    // Waited for (briefly): we may be about to end, and the call must leave before we do.
    const QDBusMessage unloaded =
        bus_.call(scriptingCall(QStringLiteral("unloadScript"), {pluginName}), QDBus::Block, 500);
    if (unloaded.type() != QDBusMessage::ReplyMessage) {
        qCWarning(lcKWin) << "cannot unload the agent script:" << unloaded.errorMessage();
    } else if (const QString folder = agentFolder(); !folder.isEmpty()) {
        QFile::remove(folder + QStringLiteral("/key"));  // no script is left to believe it
    }
    scriptId_ = -1;
}
