#include "session/DBusCalls.h"

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

void callWithoutWaiting(const QDBusConnection& bus, const QDBusMessage& call, QObject* context,
                        std::function<void(const QDBusMessage&)> done, int timeoutMs) {
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, timeoutMs), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context ? context : watcher,
                     [watcher, done = std::move(done)] {
                         watcher->deleteLater();
                         if (done)
                             done(watcher->reply());
                     });
}

bool daemonIsGone(const QDBusMessage& reply) {
    if (reply.type() != QDBusMessage::ErrorMessage)
        return false;
    static const QStringList gone = {
        QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown"),
        QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner"),
        QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"),
        QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface"),
        QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
        QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty"),
    };
    return gone.contains(reply.errorName());
}
