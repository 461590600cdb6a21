#include "gnome/GnomeShellWorkspace.h"

#include "desktopfile/WaylandAppIdMatcher.h"
#include "platform/LogCategories.h"
#include "session/BusDaemon.h"
#include "session/DBusCalls.h"
#include "wayland/AgentKey.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QProcess>
#include <QStandardPaths>
#include <QScopeGuard>
#include <QTimer>
#include <memory>

namespace {

const QString shellService = QStringLiteral("org.gnome.Shell");
const QString agentPath = QStringLiteral("/com/orrinvale/Velmora/ShellAgent");
const QString agentInterface = QStringLiteral("com.orrinvale.Velmora.ShellAgent");
const QString ownName = QStringLiteral("com.orrinvale.Velmora");
// The extension owns this name while it is enabled.
const QString agentName = QStringLiteral("com.orrinvale.Velmora.ShellAgent");

QDBusMessage agentCall(const QString& method, const QVariantList& args = {}) {
    QDBusMessage m = QDBusMessage::createMethodCall(shellService, agentPath, agentInterface, method);
    m.setArguments(args);
    return m;
}

QStringList sorted(const QSet<QString>& set) {
    QStringList list(set.cbegin(), set.cend());
    list.sort();
    return list;
}

// Calls the shell without waiting; the answer, or the failure (logged), goes to done.
void callShell(QDBusConnection& bus, QObject* context, const QDBusMessage& call,
               std::function<void(const QDBusMessage&)> done = {}, bool quietFailure = false) {
    callWithoutWaiting(bus, call, context,
                       [quietFailure, method = call.member(), done = std::move(done)](const QDBusMessage& reply) {
                           if (reply.type() == QDBusMessage::ErrorMessage && !quietFailure)
                               qCWarning(lcGnome) << "GNOME Shell's" << method << "failed:" << reply.errorMessage();
                           if (done)
                               done(reply);
                       });
}

QDBusMessage extensionsCall(const QString& method, const QVariantList& args) {
    QDBusMessage m = QDBusMessage::createMethodCall(shellService, QStringLiteral("/org/gnome/Shell"),
                                                    QStringLiteral("org.gnome.Shell.Extensions"), method);
    m.setArguments(args);
    return m;
}

}  // namespace

GnomeShellWorkspace::GnomeShellWorkspace(QDBusConnection bus, std::function<QList<DesktopAppInfo>()> apps)
    : MirroredWorkspace(std::move(apps)), bus_(std::move(bus)) {
    shares_.onPolicy = [this](bool on, const QStringList& guardedIds) {
        if (on == guardOnShareStart_ && guardedIds == shareGuardedIds_)
            return;
        guardOnShareStart_ = on;
        shareGuardedIds_ = guardedIds;
        sendPolicy();
    };
}

GnomeShellWorkspace::~GnomeShellWorkspace() { release(); }

std::unique_ptr<GnomeShellWorkspace> GnomeShellWorkspace::connect(QDBusConnection bus,
                                                                  std::function<QList<DesktopAppInfo>()> apps) {
    if (!bus.isConnected())
        return nullptr;
    // Questions to the bus itself; the shell is never waited for.
    const std::optional<QString> owner = busNameOwner(bus, shellService);
    if (!owner)
        return nullptr;
    std::unique_ptr<GnomeShellWorkspace> shell(new GnomeShellWorkspace(bus, std::move(apps)));
    shell->shellOwner_ = *owner;
    shell->writeKey();
    // The extension answers only the owner of our name. A second instance does not get it.
    if (busNameOwner(bus, ownName) != bus.baseService() && !busRequestName(bus, ownName))
        qCWarning(lcGnome) << "cannot own" << ownName << "(is Velmora already running?)";
    shell->listenTo(shell->shellOwner_);
    // Told by the bus, not found by asking: the extension enabled or disabled (its own name), and
    // the shell started again (a new owner of the shell's name, whose events are then listened to).
    auto* agentWatcher = new QDBusServiceWatcher(agentName, bus, QDBusServiceWatcher::WatchForOwnerChange, shell.get());
    QObject::connect(agentWatcher, &QDBusServiceWatcher::serviceOwnerChanged, shell.get(),
                     [self = shell.get()](const QString&, const QString&, const QString& newOwner) {
                         if (newOwner.isEmpty()) {
                             self->listed(QDBusMessage());
                             return;
                         }
                         self->probe();
                     });
    auto* shellWatcher =
        new QDBusServiceWatcher(shellService, bus, QDBusServiceWatcher::WatchForOwnerChange, shell.get());
    QObject::connect(shellWatcher, &QDBusServiceWatcher::serviceOwnerChanged, shell.get(),
                     [self = shell.get()](const QString&, const QString&, const QString& newOwner) {
                         self->listenTo(newOwner);
                         self->listed(QDBusMessage());
                         if (!newOwner.isEmpty())
                             self->probe();
                     });
    shell->facts_.userCopyPresent = QFileInfo::exists(userExtensionFolder() + QStringLiteral("/metadata.json"));
    shell->refreshFacts();
    shell->probe();
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, shell.get(), &GnomeShellWorkspace::release);
    return shell;
}

void GnomeShellWorkspace::listenTo(const QString& shellOwner) {
    // Events come from the shell alone.
    if (!listenedTo_.isEmpty()) {
        bus_.disconnect(listenedTo_, agentPath, agentInterface, QStringLiteral("WindowEvent"), this,
                        SLOT(windowEvent(QString, QString, QString, QString, bool, bool)));
        bus_.disconnect(listenedTo_, agentPath, agentInterface, QStringLiteral("ShareEvent"), this,
                        SLOT(shareEvent(QString, QString)));
    }
    shellOwner_ = shellOwner;
    listenedTo_ = shellOwner;
    if (shellOwner.isEmpty())
        return;
    bus_.connect(shellOwner, agentPath, agentInterface, QStringLiteral("WindowEvent"), this,
                 SLOT(windowEvent(QString, QString, QString, QString, bool, bool)));
    bus_.connect(shellOwner, agentPath, agentInterface, QStringLiteral("ShareEvent"), this,
                 SLOT(shareEvent(QString, QString)));
}

void GnomeShellWorkspace::probe(std::function<void(bool)> then) {
    if (probing_) {
        if (then)
            QTimer::singleShot(100, this, [this, then] { probe(then); });
        return;
    }
    probing_ = true;
    prove([this, then](bool proved) {
        if (!proved) {
            probing_ = false;
            listed(QDBusMessage());
            if (then)
                then(false);
            return;
        }
        // Not there is the usual answer until the extension is installed: not logged as a failure.
        callShell(
            bus_, this, agentCall(QStringLiteral("ListWindows")),
            [this, then](const QDBusMessage& reply) {
                probing_ = false;
                listed(reply);
                if (then)
                    then(ready_);
            },
            true);
    });
}

void GnomeShellWorkspace::writeKey() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") || base.isEmpty()) {
        qCWarning(lcGnome) << "no XDG_RUNTIME_DIR: nowhere private to keep the key the extension believes";
        return;
    }
    const QByteArray key = newAgentKey();
    QString error;
    if (!writePrivateFile(base + QStringLiteral("/velmora-shell-agent"), QStringLiteral("key"), key, &error)) {
        qCWarning(lcGnome).noquote() << "cannot write the key the extension believes:" << error;
        return;
    }
    key_ = key;
}

void GnomeShellWorkspace::prove(std::function<void(bool)> then) {
    callShell(
        bus_, this, agentCall(QStringLiteral("Challenge")),
        [this, then](const QDBusMessage& challenge) {
            if (challenge.type() != QDBusMessage::ReplyMessage) {
                // Not installed or not running (the usual case until it is), or from before proofs.
                then(challenge.errorName() == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod")
                     && challenge.errorMessage().contains(QLatin1String("Challenge")));
                return;
            }
            if (key_.isEmpty()) {
                qCWarning(lcGnome) << "the extension asks for a proof, and we have no key";
                then(false);
                return;
            }
            const QByteArray nonce = challenge.arguments().value(0).toString().toUtf8();
            const QByteArray proof =
                QMessageAuthenticationCode::hash("velmora-shell-agent\n" + nonce + '\n' + bus_.baseService().toUtf8(),
                                                 key_, QCryptographicHash::Sha256)
                    .toHex();
            callShell(bus_, this, agentCall(QStringLiteral("Prove"), {QString::fromLatin1(proof)}),
                      [then](const QDBusMessage& reply) { then(reply.type() == QDBusMessage::ReplyMessage); });
        },
        true);
}

void GnomeShellWorkspace::listed(const QDBusMessage& reply) {
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        if (ready_)
            qCWarning(lcGnome) << "the extension stopped answering:" << reply.errorMessage();
        setReady(false);
        facts_.answering = false;
        refreshFacts();
        return;
    }
    const bool wasReady = ready_;
    setReady(true);
    facts_.answering = true;
    facts_.awaitingLogin = false;  // loaded: should it go away later, it is to be enabled again
    const QDBusArgument list = reply.arguments().first().value<QDBusArgument>();
    QSet<QString> present;
    list.beginArray();
    while (!list.atEnd()) {
        QString key, appId, pid;
        bool minimized = false, ordinary = false;
        list.beginStructure();
        list >> key >> appId >> pid >> minimized >> ordinary;
        list.endStructure();
        present.insert(key);
        agentReported(QStringLiteral("present"),
                      MirroredWindow{key, appId, pid.toLongLong(), minimized, ordinary, false});
    }
    list.endArray();
    // Windows that went while no one listened.
    for (const QString& known : windowKeys())
        if (!present.contains(known))
            windowRemoved(known);
    // The extension came up since (installed and enabled, or the shell restarted): it needs
    // the Guard.
    if (!wasReady)
        sendPolicy();
}

bool GnomeShellWorkspace::extensionReady() const { return ready_; }

bool GnomeShellWorkspace::canHideWindows() const { return extensionReady(); }

QString GnomeShellWorkspace::cannotHideReason() const {
    if (extensionReady())
        return {};
    return QCoreApplication::translate("Workspace", "Window hiding on GNOME needs the Velmora Shell extension.");
}

void GnomeShellWorkspace::guardPolicyChanged() {
    MirroredWorkspace::applicationsChanged();
    sendPolicy();
}

void GnomeShellWorkspace::applicationsChanged() {
    MirroredWorkspace::applicationsChanged();
    sendPolicy();
}

void GnomeShellWorkspace::sendPolicy() {
    if (!ready_ || releasing_)
        return;
    // With the Guard off, the extension still needs the list it hides when a share starts.
    const AgentRules rules =
        agentRules(guardPolicy().enabled() ? guardPolicy().guardedIds() : shareGuardedIds_, applications());
    // Not waited for: calls reach the shell in the order sent, so a Hide sent after this one
    // finds the policy in force.
    callShell(bus_, this, agentCall(QStringLiteral("SetGrace"), {uint(agentGraceMs())}));
    ++policiesInFlight_;
    callShell(bus_, this,
              agentCall(QStringLiteral("SetPolicy"), {guardPolicy().enabled(), sorted(rules.hide), sorted(rules.keep),
                                                      sorted(rules.folded), guardOnShareStart_}),
              [this](const QDBusMessage&) { --policiesInFlight_; });
}

void GnomeShellWorkspace::release() {
    if (releasing_)
        return;
    releasing_ = true;
    if (!ready_)
        return;
    // At quit: waited for, briefly, so the call leaves before we do.
    const QDBusMessage reply = bus_.call(agentCall(QStringLiteral("Release")), QDBus::Block, 500);
    if (reply.type() != QDBusMessage::ReplyMessage)
        qCWarning(lcGnome) << "the extension did not take our leave:" << reply.errorMessage();
}

int GnomeShellWorkspace::minimizeWindows(const QStringList& keys) {
    if (!ready_)
        return 0;
    callShell(bus_, this, agentCall(QStringLiteral("Hide"), {keys}));
    return int(keys.size());
}

void GnomeShellWorkspace::windowEvent(const QString& event, const QString& key, const QString& appId,
                                      const QString& pid, bool minimized, bool ordinary) {
    if (event == QLatin1String("ready")) {
        // The extension was (re)enabled, or saw us come: it lists its windows and gets the Guard.
        setReady(false);
        probe();
        return;
    }
    agentReported(event, MirroredWindow{key, appId, pid.toLongLong(), minimized, ordinary, false});
}

void GnomeShellWorkspace::shareEvent(const QString& event, const QString& shareId) {
    shares_.extensionReported(event, shareId);
}

void GnomeShellWorkspace::setReady(bool ready) {
    ready_ = ready;
    shares_.extensionAnswering(ready);
}

HidingSetup GnomeShellWorkspace::hidingSetup() const {
    extensionReady();
    return gnomeHidingSetup(facts_);
}

QString GnomeShellWorkspace::userExtensionFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/gnome-shell/extensions/") + extensionUuid;
}

void GnomeShellWorkspace::refreshFacts(std::function<void()> then) {
    facts_.userCopyPresent = QFileInfo::exists(userExtensionFolder() + QStringLiteral("/metadata.json"));
    callShell(bus_, this, extensionsCall(QStringLiteral("GetExtensionInfo"), {extensionUuid}),
              [this, then](const QDBusMessage& reply) {
                  const auto done = qScopeGuard([&then] {
                      if (then)
                          then();
                  });
                  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
                      return;
                  const QVariantMap info = qdbus_cast<QVariantMap>(reply.arguments().first());
                  // An extension the shell never found comes back as an empty map.
                  facts_.knownToShell = info.value(QStringLiteral("uuid")).toString() == extensionUuid;
                  facts_.type = int(info.value(QStringLiteral("type")).toDouble());
                  facts_.state = int(info.value(QStringLiteral("state")).toDouble());
              });
    if (!shellVersion_.isEmpty())
        return;
    QDBusMessage versionCall =
        QDBusMessage::createMethodCall(shellService, QStringLiteral("/org/gnome/Shell"),
                                       QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    versionCall.setArguments({QStringLiteral("org.gnome.Shell.Extensions"), QStringLiteral("ShellVersion")});
    callShell(bus_, this, versionCall, [this](const QDBusMessage& reply) {
        shellVersion_ = reply.arguments().value(0).value<QDBusVariant>().variant().toString();
        if (shellVersion_.isEmpty())
            return;
        QFile metadata(QStringLiteral(":/gnome-shell/%1/metadata.json").arg(gnomeExtensionFormat(shellVersion_)));
        facts_.shellListed =
            metadata.open(QIODevice::ReadOnly) && gnomeExtensionListsShell(metadata.readAll(), shellVersion_);
        if (!facts_.shellListed)
            qCWarning(lcGnome) << "our extension is not made for GNOME Shell" << shellVersion_
                               << "and the shell will mark it out of date";
    });
}

bool GnomeShellWorkspace::copyToUserFolder() {
    const QString format = gnomeExtensionFormat(shellVersion_);
    const QString target = userExtensionFolder();
    if (!QDir().mkpath(target)) {
        qCWarning(lcGnome) << "cannot create" << target;
        return false;
    }
    QDirIterator files(QStringLiteral(":/gnome-shell/") + format, QDir::Files);
    bool copied = false;
    while (files.hasNext()) {
        const QString from = files.next();
        const QString to = target + QLatin1Char('/') + files.fileName();
        QFile::remove(to);
        if (!QFile::copy(from, to)) {
            qCWarning(lcGnome) << "cannot copy the extension to" << to;
            return false;
        }
        if (!QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther))
            qCWarning(lcGnome) << "cannot set the permissions of" << to;
        copied = true;
    }
    return copied;
}

// The shell enables only extensions it has found, and finds them only when it starts: our uuid
// goes into its list of enabled extensions (and out of the disabled ones) so that it runs from
// the next login without another click. gsettings runs without being waited for, one step after
// the other.
void GnomeShellWorkspace::enableAtNextLogin(std::function<void()> done) {
    struct Step {
        QString key;
        bool enabledKey;
    };
    auto steps = std::make_shared<QList<Step>>(
        QList<Step>{{QStringLiteral("enabled-extensions"), true}, {QStringLiteral("disabled-extensions"), false}});
    auto next = std::make_shared<std::function<void()>>();
    const auto gsettings = [this](const QStringList& args, std::function<void(bool, const QString&)> then) {
        auto* process = new QProcess(this);
        QObject::connect(
            process, &QProcess::finished, this, [process, args, then](int code, QProcess::ExitStatus status) {
                process->deleteLater();
                const bool ok = status == QProcess::NormalExit && code == 0;
                if (!ok)
                    qCWarning(lcGnome) << "gsettings" << args.value(0) << args.value(2)
                                       << "failed:" << QString::fromUtf8(process->readAllStandardError()).trimmed();
                then(ok, QString::fromUtf8(process->readAllStandardOutput()));
            });
        QObject::connect(process, &QProcess::errorOccurred, this, [process, then](QProcess::ProcessError error) {
            if (error != QProcess::FailedToStart)
                return;
            qCWarning(lcGnome) << "cannot run gsettings:" << process->errorString();
            process->deleteLater();
            then(false, {});
        });
        process->start(QStringLiteral("gsettings"), args);
    };
    // The step in progress holds the chain; the chain holds itself only weakly.
    std::weak_ptr<std::function<void()>> self = next;
    *next = [this, steps, self, gsettings, done] {
        const auto next = self.lock();
        if (!next)
            return;
        if (steps->isEmpty()) {
            if (done)
                done();
            return;
        }
        const Step step = steps->takeFirst();
        const QString schema = QStringLiteral("org.gnome.shell");
        gsettings({QStringLiteral("get"), schema, step.key}, [=](bool ok, const QString& text) {
            // A list we cannot read is left as it is rather than overwritten.
            std::optional<QStringList> list = ok ? parseGVariantStringList(text) : std::nullopt;
            if (!list || step.enabledKey == list->contains(extensionUuid)) {
                (*next)();
                return;
            }
            if (step.enabledKey)
                list->append(extensionUuid);
            else
                list->removeAll(extensionUuid);
            gsettings({QStringLiteral("set"), schema, step.key, formatGVariantStringList(*list)},
                      [next](bool, const QString&) { (*next)(); });
        });
    };
    (*next)();
}

bool GnomeShellWorkspace::installHidingSupport() {
    // Only a failure before anything was asked of the shell comes back in this call; a later
    // one shows in hidingSetup(), which still offers the step.
    auto failedAtOnce = std::make_shared<bool>(false);
    auto returned = std::make_shared<bool>(false);
    installExtension([failedAtOnce, returned](Installed result) {
        if (!*returned)
            *failedAtOnce = result == Installed::Failed;
    });
    *returned = true;
    return !*failedAtOnce;
}

void GnomeShellWorkspace::installExtension(std::function<void(Installed)> done) {
    const auto finish = [done](Installed result) {
        if (done)
            done(result);
    };
    if (ready_) {
        finish(Installed::Running);
        return;
    }
    // What the shell knows of the extension now decides the step.
    refreshFacts([this, finish] { installKnowingFacts(finish); });
}

void GnomeShellWorkspace::installKnowingFacts(std::function<void(Installed)> finish) {
    const bool copy = gnomeExtensionNeedsCopy(facts_);
    if (copy && !copyToUserFolder()) {
        finish(Installed::Failed);
        return;
    }
    if (!facts_.knownToShell) {
        // Copied; a user who had it switched off finds it on after logging in. Should the
        // settings not take the change, the Install step after login enables it.
        facts_.awaitingLogin = true;
        facts_.userCopyPresent = true;
        enableAtNextLogin([this, finish] {
            refreshFacts();
            finish(Installed::AtNextLogin);
        });
        return;
    }
    enableNow(copy, finish);
}

void GnomeShellWorkspace::enableNow(bool copied, std::function<void(Installed)> done) {
    callShell(bus_, this, extensionsCall(QStringLiteral("EnableExtension"), {extensionUuid}),
              [this, copied, done](const QDBusMessage& reply) {
                  if (reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toBool()) {
                      // The shell enables it once its settings say so, a moment after answering.
                      waitUntilRunning(30, copied, done);
                      return;
                  }
                  if (reply.type() == QDBusMessage::ReplyMessage)
                      qCWarning(lcGnome) << "GNOME Shell did not enable the extension";
                  waitUntilRunning(0, copied, done);
              });
}

void GnomeShellWorkspace::waitUntilRunning(int triesLeft, bool copied, std::function<void(Installed)> done) {
    if (triesLeft <= 0) {
        // A broken copy replaced by ours runs once the shell loads it again, at the next login.
        if (copied)
            facts_.awaitingLogin = true;
        else
            qCWarning(lcGnome) << "the extension did not start after it was enabled";
        done(copied ? Installed::AtNextLogin : Installed::Failed);
        return;
    }
    probe([this, triesLeft, copied, done](bool running) {
        if (running) {
            done(Installed::Running);
            return;
        }
        QTimer::singleShot(100, this,
                           [this, triesLeft, copied, done] { waitUntilRunning(triesLeft - 1, copied, done); });
    });
}
