/*
 * Sends a desktop notification without waiting for the reply, and quietly does nothing when there
 * is no session bus to send it on.
 */
#include "platform/linux/FreedesktopNotifier.h"

#include "platform/linux/SessionBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QStringList>
#include <QVariantMap>

void FreedesktopNotifier::notify(const QString& summary, const QString& body) {
    if (!sessionBusExists())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    const QVariantMap hints{{QStringLiteral("desktop-entry"), applicationID}};
    // The 0 replaces no earlier notification and the -1 leaves the expiry to the server. The casts
    // matter: the argument types form the call's D-Bus signature.
    call << QStringLiteral("Velmora") << uint(0) << applicationID << summary << body << QStringList() << hints
         << int(-1);
    bus.asyncCall(call);
}
