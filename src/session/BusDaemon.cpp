#include "session/BusDaemon.h"

#include <QDBusMessage>

namespace {

constexpr int limitMs = 1000;

QDBusMessage busCall(const QString& method, const QVariantList& args) {
    QDBusMessage m =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), method);
    m.setArguments(args);
    return m;
}

}  // namespace

std::optional<QString> busNameOwner(QDBusConnection& bus, const QString& name) {
    const QDBusMessage reply = bus.call(busCall(QStringLiteral("GetNameOwner"), {name}), QDBus::Block, limitMs);
    if (reply.type() != QDBusMessage::ReplyMessage)
        return std::nullopt;
    return reply.arguments().value(0).toString();
}

bool busRequestName(QDBusConnection& bus, const QString& name) {
    constexpr uint doNotQueue = 4, primaryOwner = 1, alreadyOwner = 4;
    const QDBusMessage reply =
        bus.call(busCall(QStringLiteral("RequestName"), {name, doNotQueue}), QDBus::Block, limitMs);
    const uint answer = reply.arguments().value(0).toUInt();
    return reply.type() == QDBusMessage::ReplyMessage && (answer == primaryOwner || answer == alreadyOwner);
}
