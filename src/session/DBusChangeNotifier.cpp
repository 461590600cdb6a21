#include "session/DBusChangeNotifier.h"

#include "session/SessionBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>

void DBusChangeNotifier::post(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0 || dot == name.size() - 1 || !sessionBusExists())
        return;
    const QString interface = name.left(dot);
    const QString member = name.mid(dot + 1);
    const QString path = QLatin1Char('/') + QString(interface).replace(QLatin1Char('.'), QLatin1Char('/'));

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    bus.send(QDBusMessage::createSignal(path, interface, member));
}
