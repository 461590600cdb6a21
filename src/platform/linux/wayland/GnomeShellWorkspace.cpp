/*
 * Talks over D-Bus to an agent inside GNOME Shell and keeps the mirrored window list and the
 * Guard's rules in step with it. A probe fetches all windows, and whether it is answered decides
 * ready_; while that is false no rules or hide requests go out, and the shell is asked what it
 * knows of the extension instead. Signals from the agent then feed single changes into the same
 * agentReported() path. Installing copies files, edits the shell's settings or enables the
 * extension over D-Bus, and a further probe tells whether it runs.
 */
#include "platform/linux/wayland/GnomeShellWorkspace.h"

#include "desktopfile/WaylandAppIdMatcher.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

namespace {

const QString shellService = QStringLiteral("org.gnome.Shell");
const QString agentPath = QStringLiteral("/com/orrinvale/Velmora/ShellAgent");
const QString agentInterface = QStringLiteral("com.orrinvale.Velmora.ShellAgent");
const QString ownName = QStringLiteral("com.orrinvale.Velmora");

// Only builds the message; the caller decides whether to wait for the reply.
QDBusMessage agentCall(const QString& method, const QVariantList& args = {}) {
    QDBusMessage m = QDBusMessage::createMethodCall(shellService, agentPath, agentInterface, method);
    m.setArguments(args);
    return m;
}

// A QSet has no fixed order; sorting gives the same list for equal sets.
QStringList sorted(const QSet<QString>& set) {
    QStringList list(set.cbegin(), set.cend());
    list.sort();
    return list;
}

} // namespace

GnomeShellWorkspace::GnomeShellWorkspace(QDBusConnection bus, std::function<QList<DesktopAppInfo>()> apps)
    : MirroredWorkspace(std::move(apps)), bus_(std::move(bus)) {}

// A silent extension still yields a workspace, with ready_ false, so that it can be installed from
// there. The signal is subscribed to before the first probe, so that a window event sent between
// the two is not lost.
std::unique_ptr<GnomeShellWorkspace> GnomeShellWorkspace::connect(QDBusConnection bus,
                                                                  std::function<QList<DesktopAppInfo>()> apps) {
    if (!bus.isConnected() || !bus.interface())
        return nullptr;
    const QDBusReply<QString> owner = bus.interface()->serviceOwner(shellService);
    if (!owner.isValid())
        return nullptr;
    std::unique_ptr<GnomeShellWorkspace> shell(new GnomeShellWorkspace(bus, std::move(apps)));
    shell->shellOwner_ = owner.value();
    // The extension answers only the owner of our name. A second instance does not get it.
    if (bus.interface()->serviceOwner(ownName).value() != bus.baseService())
        bus.registerService(ownName);
    // Events come from the shell alone.
    bus.connect(shell->shellOwner_, agentPath, agentInterface, QStringLiteral("WindowEvent"), shell.get(),
                SLOT(windowEvent(QString, QString, QString, QString, bool, bool)));
    shell->probe();
    return shell;
}

// Returns whether the agent answered, after waiting at most a second for its list. The timer
// restarts before the call, so the pause in extensionReady() counts from the start of the attempt.
bool GnomeShellWorkspace::probe() {
    lastProbe_.start();
    const QDBusMessage reply = bus_.call(agentCall(QStringLiteral("ListWindows")), QDBus::Block, 1000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        ready_ = false;
        // readFacts() starts from a fresh struct, so a login that installExtension() is waiting
        // for has to be carried over, or the next silent probe would forget it.
        const bool awaitingLogin = facts_.awaitingLogin;
        facts_ = readFacts();
        facts_.awaitingLogin = awaitingLogin;
        return false;
    }
    // Kept from before the change, so that the policy goes out on the step from silent to
    // answering and not with every probe.
    const bool wasReady = ready_;
    ready_ = true;
    facts_.answering = true;
    facts_.awaitingLogin = false;  // loaded: should it go away later, it is to be enabled again
    // One array of structures, each three strings and two booleans, which must be read in exactly
    // this order. The pid travels as text; toLongLong() makes 0 of text that is no number.
    const QDBusArgument list = reply.arguments().first().value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        QString key, appId, pid;
        bool minimized = false, ordinary = false;
        list.beginStructure();
        list >> key >> appId >> pid >> minimized >> ordinary;
        list.endStructure();
        agentReported(QStringLiteral("present"), MirroredWindow{key, appId, pid.toLongLong(), minimized, ordinary, false});
    }
    list.endArray();
    // The extension came up since (installed and enabled): it needs the Guard.
    if (!wasReady)
        sendPolicy();
    return true;
}

// Makes no call while ready_ holds. Otherwise it probes if none was made yet or the last began at
// least 2000 ms ago; after 1500 ms it returns false at once. The cast lets the const getters
// refresh the state.
bool GnomeShellWorkspace::extensionReady() const {
    if (!ready_ && (!lastProbe_.isValid() || lastProbe_.elapsed() >= 2000))
        const_cast<GnomeShellWorkspace*>(this)->probe();
    return ready_;
}

bool GnomeShellWorkspace::canHideWindows() const { return extensionReady(); }

QString GnomeShellWorkspace::cannotHideReason() const {
    if (extensionReady())
        return {};
    return QCoreApplication::translate("Workspace", "Window hiding on GNOME needs the Velmora Shell extension.");
}

// The values are stored even while the agent is silent: sendPolicy() then does nothing, and the
// first answered probe sends them. The base class is called directly because our own
// applicationsChanged() would send the policy a second time.
void GnomeShellWorkspace::setGuardPolicy(bool guardEnabled, const QStringList& guardedBundleIDs) {
    if (guardEnabled == guardEnabled_ && guardedBundleIDs == guardedBundleIDs_)
        return;
    guardEnabled_ = guardEnabled;
    guardedBundleIDs_ = guardedBundleIDs;
    MirroredWorkspace::applicationsChanged();
    sendPolicy();
}

// The rules are worked out from the application list, so a new list needs new rules even when the
// guarded ids stay the same.
void GnomeShellWorkspace::applicationsChanged() {
    MirroredWorkspace::applicationsChanged();
    sendPolicy();
}

// Does nothing until the agent has answered, which is why probe() sets ready_ before it calls
// this.
void GnomeShellWorkspace::sendPolicy() {
    if (!ready_)
        return;
    const AgentRules rules = agentRules(guardedBundleIDs_, applications());
    // Waited for: the Guard is in force in the shell before the guard goes on.
    bus_.call(agentCall(QStringLiteral("SetPolicy"),
                        {guardEnabled_, sorted(rules.hide), sorted(rules.keep), sorted(rules.folded)}),
              QDBus::Block, 1000);
}

// Not waited for, unlike the policy, and dropped while the agent is silent. The inner braces make
// the whole list one argument instead of one argument per key.
void GnomeShellWorkspace::minimizeWindows(const QStringList& keys) {
    if (ready_)
        bus_.asyncCall(agentCall(QStringLiteral("Hide"), {keys}));
}

// Qt finds this slot by the text given to SLOT() in connect(), so a change of the parameter types
// has to be made there too.
void GnomeShellWorkspace::windowEvent(const QString& event, const QString& key, const QString& appId,
                                      const QString& pid, bool minimized, bool ordinary) {
    if (event == QLatin1String("ready")) {
        // The extension was (re)enabled: it starts with no Guard.
        ready_ = false;
        // With ready_ cleared first, an answer counts as a step from silent to answering, and the
        // probe sends the policy again.
        probe();
        return;
    }
    agentReported(event, MirroredWindow{key, appId, pid.toLongLong(), minimized, ordinary, false});
}

HidingSetup GnomeShellWorkspace::hidingSetup() const {
    // Called for its side effect: a probe that is due refreshes facts_ before they are judged.
    extensionReady();
    return gnomeHidingSetup(facts_);
}

QString GnomeShellWorkspace::userExtensionFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/gnome-shell/extensions/") + extensionUuid;
}

// Joins what is on disk with what the shell says. If the shell does not answer, only
// userCopyPresent is filled in and the other fields keep their defaults.
GnomeExtensionFacts GnomeShellWorkspace::readFacts() const {
    GnomeExtensionFacts facts;
    facts.userCopyPresent = QFileInfo::exists(userExtensionFolder() + QStringLiteral("/metadata.json"));
    const QDBusMessage reply = bus_.call(
        QDBusMessage::createMethodCall(shellService, QStringLiteral("/org/gnome/Shell"),
                                       QStringLiteral("org.gnome.Shell.Extensions"), QStringLiteral("GetExtensionInfo"))
            << extensionUuid,
        QDBus::Block, 1000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return facts;
    const QVariantMap info = qdbus_cast<QVariantMap>(reply.arguments().first());
    // An extension the shell never found comes back as an empty map.
    facts.knownToShell = info.value(QStringLiteral("uuid")).toString() == extensionUuid;
    // Read as a double, which accepts integer and real variants alike; a missing key gives 0.
    facts.type = int(info.value(QStringLiteral("type")).toDouble());
    facts.state = int(info.value(QStringLiteral("state")).toDouble());
    return facts;
}

// Properties.Get wraps its value in a variant, hence the unwrapping. A failed call gives an empty
// string, which copyToUserFolder() reads as version 0 and so takes the legacy format; "46.2" gives
// 46 and the module format.
QString GnomeShellWorkspace::shellVersion() const {
    QDBusMessage versionCall = QDBusMessage::createMethodCall(
        shellService, QStringLiteral("/org/gnome/Shell"), QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    versionCall.setArguments({QStringLiteral("org.gnome.Shell.Extensions"), QStringLiteral("ShellVersion")});
    const QDBusMessage version = bus_.call(versionCall, QDBus::Block, 2000);
    return version.arguments().value(0).value<QDBusVariant>().variant().toString();
}

// Copies the files of one resource folder without entering subfolders. It stops at the first
// failure, leaving the files already copied, and also returns false when there was nothing to
// copy.
bool GnomeShellWorkspace::copyToUserFolder() {
    // 45 changed the extension format to modules.
    const QString format = shellVersion().section(QLatin1Char('.'), 0, 0).toInt() >= 45 ? QStringLiteral("module")
                                                                                       : QStringLiteral("legacy");
    const QString target = userExtensionFolder();
    if (!QDir().mkpath(target))
        return false;
    QDirIterator files(QStringLiteral(":/gnome-shell/") + format, QDir::Files);
    bool copied = false;
    while (files.hasNext()) {
        const QString from = files.next();
        const QString to = target + QLatin1Char('/') + files.fileName();
        // QFile::copy() does not overwrite, so a file from an earlier install has to go first.
        QFile::remove(to);
        if (!QFile::copy(from, to))
            return false;
        // A file copied out of Qt resources is read-only; this gives the owner write access and
        // lets others read it.
        QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        copied = true;
    }
    return copied;
}

// The shell enables only extensions it has found, and finds them only when it starts: our uuid
// goes into its list of enabled extensions (and out of the disabled ones) so that it runs from
// the next login without another click.
bool GnomeShellWorkspace::enableAtNextLogin() {
    // True only for a normal exit with code 0 within five seconds. A gsettings that cannot be
    // started also gives false, as waitForFinished() fails then.
    const auto run = [](const QStringList& args, QString* out) {
        QProcess gsettings;
        gsettings.start(QStringLiteral("gsettings"), args);
        if (!gsettings.waitForFinished(5000) || gsettings.exitStatus() != QProcess::NormalExit
            || gsettings.exitCode() != 0)
            return false;
        if (out)
            *out = QString::fromUtf8(gsettings.readAllStandardOutput());
        return true;
    };
    const QString schema = QStringLiteral("org.gnome.shell");
    // Trouble with one list is remembered here but does not keep the loop from the other.
    bool ok = true;
    for (const bool enabledKey : {true, false}) {
        const QString key = enabledKey ? QStringLiteral("enabled-extensions") : QStringLiteral("disabled-extensions");
        QString text;
        if (!run({QStringLiteral("get"), schema, key}, &text)) {
            ok = false;
            continue;
        }
        // A list we cannot read is left as it is rather than overwritten.
        std::optional<QStringList> list = parseGVariantStringList(text);
        if (!list) {
            ok = false;
            continue;
        }
        // Nothing to write if the list is already right: our uuid is among the enabled ones (true
        // == true) or missing from the disabled ones (false == false).
        if (enabledKey == list->contains(extensionUuid))
            continue;
        if (enabledKey)
            list->append(extensionUuid);
        else
            list->removeAll(extensionUuid);
        // run() stands before the && so that this list is written even when the other one failed.
        ok = run({QStringLiteral("set"), schema, key, formatGVariantStringList(*list)}, nullptr) && ok;
    }
    return ok;
}

// Tries the quickest way first: an agent that already answers, then an extension the shell knows
// and can enable now, and last the next login.
GnomeShellWorkspace::Installed GnomeShellWorkspace::installExtension() {
    if (probe())
        return Installed::Running;
    const GnomeExtensionFacts facts = readFacts();
    const bool copy = gnomeExtensionNeedsCopy(facts);
    if (copy && !copyToUserFolder())
        return Installed::Failed;
    if (!facts.knownToShell) {
        // Copied; a user who had it switched off finds it on after logging in. Should the
        // settings not take the change, the Install step after login enables it.
        enableAtNextLogin();
        // Read again so that the facts include the new copy, and before the flag is set, because
        // the assignment replaces the whole struct.
        facts_ = readFacts();
        facts_.awaitingLogin = true;
        return Installed::AtNextLogin;
    }
    const QDBusMessage enabled = bus_.call(
        QDBusMessage::createMethodCall(shellService, QStringLiteral("/org/gnome/Shell"),
                                       QStringLiteral("org.gnome.Shell.Extensions"), QStringLiteral("EnableExtension"))
            << extensionUuid,
        QDBus::Block, 2000);
    if (enabled.type() == QDBusMessage::ReplyMessage && enabled.arguments().value(0).toBool()) {
        // The shell enables it once its settings say so, a moment after answering.
        for (int tries = 0; tries < 30; ++tries) {
            // The pauses add up to three seconds, and each silent probe adds its own waiting time;
            // the calling thread is blocked throughout.
            if (probe())
                return Installed::Running;
            QThread::msleep(100);
        }
    }
    // A broken copy replaced by ours runs once the shell loads it again, at the next login.
    if (copy) {
        // Later silent probes keep this flag; the first answered one clears it.
        facts_.awaitingLogin = true;
        return Installed::AtNextLogin;
    }
    return Installed::Failed;
}
