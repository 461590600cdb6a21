#include "session/SingleInstance.h"

#include "platform/LogCategories.h"
#include "session/SessionBus.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace {

constexpr int busTimeoutMs = 1000;
const QString fdoApplication = QStringLiteral("org.freedesktop.Application");

// RequestName's answers (DBUS_REQUEST_NAME_REPLY_*) and its flag DO_NOT_QUEUE.
constexpr uint doNotQueue = 4;
constexpr uint primaryOwner = 1;
constexpr uint alreadyOwner = 4;

QString lockPath() {
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir + u'/' + applicationID + QStringLiteral(".lock");
}

// A name's longest part that an error reply repeats: the name came from outside, at any length.
constexpr int maxEchoedActionName = 64;

// The program a process runs, as its /proc link names it (without the mark of a deleted file);
// empty when that cannot be read (another user's process, or one that is gone).
QString executableOf(const QByteArray& procLink) {
    char buffer[4096];
    const ssize_t n = ::readlink(procLink.constData(), buffer, sizeof buffer - 1);
    if (n <= 0)
        return {};
    QString path = QFile::decodeName(QByteArray(buffer, n));
    const QString deleted = QStringLiteral(" (deleted)");  // replaced by an upgrade while it runs
    if (path.endsWith(deleted))
        path.chop(deleted.size());
    return path;
}

// Whether the process that owns the program's bus name runs Velmora: this same program, or one
// installed under its name. Anything else holding the name would take requests and do nothing.
bool ownerIsVelmora(QDBusConnection& bus, QString& message) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetConnectionUnixProcessID"));
    call << applicationID;
    const QDBusMessage reply = bus.call(call, QDBus::Block, busTimeoutMs);
    const uint pid = reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
                         ? reply.arguments().constFirst().toUInt()
                         : 0;
    const QString owner = pid ? executableOf("/proc/" + QByteArray::number(pid) + "/exe") : QString();
    const QString self = executableOf("/proc/self/exe");
    if (!owner.isEmpty() && (owner == self || QFileInfo(owner).fileName() == QFileInfo(self).fileName()))
        return true;
    message = pid ? QStringLiteral("another program (process %1, %2) holds Velmora's name %3 on the session bus; "
                                   "nothing was handed over to it.")
                        .arg(pid)
                        .arg(owner.isEmpty() ? QStringLiteral("not readable") : owner, applicationID)
                  : QStringLiteral("the owner of Velmora's name %1 on the session bus cannot be identified; "
                                   "nothing was handed over to it.")
                        .arg(applicationID);
    qCWarning(lcShell).noquote() << message;
    return false;
}

// Hands the request to the instance that owns the name. A request the bus delivered but that
// is not answered in time still reaches that instance.
bool handOver(QDBusConnection& bus, const InstanceRequest& request, QString& message) {
    QDBusMessage call = QDBusMessage::createMethodCall(applicationID, applicationObjectPath, fdoApplication,
                                                       request.action.isEmpty() ? QStringLiteral("Activate")
                                                                                : QStringLiteral("ActivateAction"));
    if (request.action.isEmpty())
        call << QVariantMap();
    else
        call << request.action << QVariantList() << QVariantMap();
    const QDBusMessage reply = bus.call(call, QDBus::Block, busTimeoutMs);
    if (reply.type() != QDBusMessage::ErrorMessage
        || reply.errorName() == QStringLiteral("org.freedesktop.DBus.Error.NoReply"))
        return true;
    message = QStringLiteral("Velmora is already running and did not take the request: %1").arg(reply.errorMessage());
    qCWarning(lcShell).noquote() << message;
    return false;
}

}  // namespace

ApplicationBusObject::ApplicationBusObject(QObject* parent) : QObject(parent) {}

void ApplicationBusObject::setHandlers(InstanceHandlers handlers) {
    handlers_ = std::move(handlers);
    const auto waiting = std::exchange(waiting_, {});
    for (const auto& request : waiting)
        request();
}

void ApplicationBusObject::run(std::function<void()> request) {
    if (handlers_.activate)
        request();
    else
        waiting_.append(std::move(request));
}

void ApplicationBusObject::Activate(const QVariantMap&) {
    run([this] { handlers_.activate(); });
}

void ApplicationBusObject::Open(const QStringList&, const QVariantMap&) {
    // The program has no documents: opening anything only brings it forward.
    run([this] { handlers_.activate(); });
}

void ApplicationBusObject::ActivateAction(const QString& actionName, const QVariantList&, const QVariantMap&) {
    if (!handlers_.activateAction) {
        run([this, actionName] { handlers_.activateAction(actionName); });
        return;
    }
    if (!handlers_.activateAction(actionName) && calledFromDBus()) {
        const QString shown = actionName.size() > maxEchoedActionName
                                  ? actionName.left(maxEchoedActionName) + QStringLiteral("…")
                                  : actionName;
        sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("No such action: %1").arg(shown));
    }
}

SingleInstance::~SingleInstance() {
    if (ownsName_) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterObject(applicationObjectPath);
        bus.unregisterService(applicationID);
    }
    delete object_;
}

std::unique_ptr<SingleInstance> SingleInstance::claim(const InstanceRequest& request, Outcome& outcome,
                                                      QString& message) {
    std::unique_ptr<SingleInstance> self(new SingleInstance);
    if (sessionBusExists()) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (bus.isConnected()) {
            // The object first: a request that arrives the moment the name is ours is answered.
            self->object_ = new ApplicationBusObject;
            bus.registerObject(applicationObjectPath, fdoApplication, self->object_, QDBusConnection::ExportAllSlots);
            QDBusMessage call = QDBusMessage::createMethodCall(
                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("RequestName"));
            call << applicationID << doNotQueue;
            const QDBusMessage reply = bus.call(call, QDBus::Block, busTimeoutMs);
            const uint answer = reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
                                    ? reply.arguments().constFirst().toUInt()
                                    : 0;
            if (answer == primaryOwner || answer == alreadyOwner) {
                self->ownsName_ = true;
            } else {
                bus.unregisterObject(applicationObjectPath);
                delete std::exchange(self->object_, nullptr);
                if (reply.type() == QDBusMessage::ReplyMessage) {  // someone else owns it
                    if (!ownerIsVelmora(bus, message)) {
                        outcome = Outcome::NameTaken;
                        return nullptr;
                    }
                    outcome = handOver(bus, request, message) ? Outcome::HandedOver : Outcome::AlreadyRunning;
                    return nullptr;
                }
                // No answer in time: carry on as without a bus, guarded by the lock alone.
                qCWarning(lcShell) << "The session bus did not give Velmora its name:" << reply.errorMessage()
                                   << "- one instance is kept by the lock file alone";
            }
        }
    }

    self->lock_ = std::make_unique<QLockFile>(lockPath());
    self->lock_->setStaleLockTime(0);  // only a lock whose process is gone is stale
    if (!self->lock_->tryLock(0)) {
        qint64 pid = 0;
        QString host, app;
        self->lock_->getLockInfo(&pid, &host, &app);
        message = pid > 0 ? QStringLiteral("Velmora is already running in this session (process %1).").arg(pid)
                          : QStringLiteral("Velmora is already running in this session.");
        outcome = Outcome::AlreadyRunning;
        self->lock_.reset();
        return nullptr;  // releases the bus name too
    }
    outcome = Outcome::First;
    return self;
}

void SingleInstance::serve(InstanceHandlers handlers) {
    if (object_)
        object_->setHandlers(std::move(handlers));
}
