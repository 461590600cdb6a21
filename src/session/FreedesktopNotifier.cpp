#include "session/FreedesktopNotifier.h"

#include "platform/LogCategories.h"
#include "session/DBusCalls.h"
#include "session/SessionBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

void FreedesktopNotifier::notify(const QString& summary, const QString& body) {
    if (!sessionBusExists()) {
        qCWarning(lcShell) << "No session bus: a notification is not shown";
        return;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qCWarning(lcShell) << "Not connected to the session bus: a notification is not shown";
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    const QVariantMap hints{{QStringLiteral("desktop-entry"), applicationID}};
    call << QStringLiteral("Velmora") << uint(0) << applicationID << summary << body << QStringList() << hints
         << int(-1);
    callWithoutWaiting(
        bus, call, nullptr,
        [](const QDBusMessage& reply) {
            if (reply.type() == QDBusMessage::ErrorMessage)
                qCWarning(lcShell) << "The desktop did not show a notification:" << reply.errorMessage();
        },
        -1);
}
