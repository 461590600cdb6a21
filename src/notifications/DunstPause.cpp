#include "notifications/DunstPause.h"

#include "platform/LogCategories.h"
#include "session/DBusCalls.h"

#include <QDBusMessage>
#include <QDBusVariant>

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString properties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString control = QStringLiteral("org.dunstproject.cmd0");
const QString pausedName = QStringLiteral("paused");

std::optional<bool> pausedFrom(const QDBusMessage& reply) {
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    const QVariant value = reply.arguments().first().value<QDBusVariant>().variant();
    if (value.typeId() != QMetaType::Bool)
        return std::nullopt;
    return value.toBool();
}

}  // namespace

DunstPause::DunstPause(QDBusConnection bus, QObject* parent) : DaemonSwitch(parent), bus_(std::move(bus)) {
    bus_.connect(service, path, properties, QStringLiteral("PropertiesChanged"), this,
                 SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
    read(nullptr);
}

void DunstPause::propertiesChanged(const QString& interface, const QVariantMap& changed,
                                   const QStringList& invalidated) {
    if (interface != control)
        return;
    if (changed.contains(pausedName)) {
        paused_ = changed.value(pausedName).toBool();
        if (setsUnanswered_ == 0)
            emit changedElsewhere(QJsonValue(*paused_));
    } else if (invalidated.contains(pausedName))
        paused_.reset();
}

void DunstPause::read(std::function<void(std::optional<QJsonValue>)> done) {
    if (paused_ && done) {
        done(QJsonValue(*paused_));
        return;
    }
    QDBusMessage get = QDBusMessage::createMethodCall(service, path, properties, QStringLiteral("Get"));
    get.setArguments({control, pausedName});
    callWithoutWaiting(bus_, get, this, [this, done = std::move(done)](const QDBusMessage& reply) {
        const std::optional<bool> paused = pausedFrom(reply);
        if (paused)
            paused_ = paused;
        else if (done)
            qCWarning(lcNotify()) << "dunst's pause could not be read:" << reply.errorMessage();
        if (done)
            done(paused ? std::optional<QJsonValue>(*paused) : std::nullopt);
    });
}

void DunstPause::setPaused(bool paused, std::function<void(const QDBusMessage&)> done) {
    QDBusMessage set = QDBusMessage::createMethodCall(service, path, properties, QStringLiteral("Set"));
    set.setArguments({control, pausedName, QVariant::fromValue(QDBusVariant(paused))});
    ++setsUnanswered_;
    callWithoutWaiting(bus_, set, this, [this, paused, done = std::move(done)](const QDBusMessage& reply) {
        --setsUnanswered_;
        if (reply.type() == QDBusMessage::ReplyMessage)
            paused_ = paused;
        done(reply);
    });
}

void DunstPause::hold(std::function<void(bool ok)> done) {
    setPaused(true, [done = std::move(done)](const QDBusMessage& reply) {
        const bool ok = reply.type() == QDBusMessage::ReplyMessage;
        if (!ok)
            qCWarning(lcNotify()) << "dunst could not be paused:" << reply.errorMessage();
        done(ok);
    });
}

void DunstPause::restore(const QJsonValue& before, std::function<void(bool settled)> done) {
    setPaused(before.toBool(false), [done = std::move(done)](const QDBusMessage& reply) {
        // A dunst that is gone took its pause with it.
        const bool settled = reply.type() == QDBusMessage::ReplyMessage || daemonIsGone(reply);
        if (!settled)
            qCWarning(lcNotify()) << "dunst's pause could not be put back:" << reply.errorMessage();
        done(settled);
    });
}
