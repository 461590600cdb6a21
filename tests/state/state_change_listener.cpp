// Listens for the state-changed signal on the session bus; for each one, prints the stored
// record's bytes (base64) as read at that moment.
#include "state/AppGroupStore.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QStandardPaths>
#include <cstdio>

class Listener : public QObject {
    Q_OBJECT
public slots:
    void stateChanged() {
        QFile file(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/')
                   + AppGroupStore::suiteName + QLatin1Char('/') + AppGroupStore::stateKey);
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing");
        std::printf("%s\n", bytes.toBase64().constData());
        std::fflush(stdout);
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Listener listener;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.connect(QString(), QStringLiteral("/com/orrinvale/Velmora"), QStringLiteral("com.orrinvale.Velmora"),
                     QStringLiteral("stateChanged"), &listener, SLOT(stateChanged())))
        return 1;
    // A round trip to the bus: the match rule above is in effect once this returns.
    bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.DBus"));
    std::puts("ready");
    std::fflush(stdout);
    return app.exec();
}

#include "state_change_listener.moc"
