/*
 * Plays the notification server on the session bus. start() puts the object and the well-known
 * name on its own connection; Inhibit then hands out cookies, and the map from cookie to caller is
 * what inhibitions() counts. An entry leaves it through UnInhibit or when the watcher sees the
 * caller's name go.
 */
#pragma once

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QHash>
#include <QObject>

// A notification server on a connection of its own that answers GetServerInformation with the
// name and vendor it is given, and keeps inhibitions as KDE Plasma's server documents them: one
// per Inhibit, lifted by UnInhibit or when the caller's connection ends.
class StandInServer : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // name_ is declared before bus_ and so is ready when the connection's name is built from it.
    StandInServer(QString name, QString vendor)
        : name_(std::move(name)), vendor_(std::move(vendor)),
          bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("stand-in-") + name_)),
          callers_(new QDBusServiceWatcher(this)) {
        callers_->setConnection(bus_);
        callers_->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
        // One caller may hold several cookies; all of them go at once, and the name is no longer
        // watched.
        connect(callers_, &QDBusServiceWatcher::serviceUnregistered, this, [this](const QString& caller) {
            inhibitions_.removeIf([&caller](const auto& it) { return it.value() == caller; });
            callers_->removeWatchedService(caller);
        });
    }
    ~StandInServer() override { stop(); }

    // The object comes before the name, so whoever sees the name appear can already call it.
    // stop() takes them away in the opposite order.
    bool start() {
        return bus_.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                                   QDBusConnection::ExportAllSlots)
               && bus_.registerService(QStringLiteral("org.freedesktop.Notifications"));
    }
    void stop() {
        bus_.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        bus_.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
    }
    int inhibitions() const { return int(inhibitions_.size()); }

public slots:
    // On the bus the return value comes first and the reference parameters follow in order: name,
    // vendor, version, specification version.
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion) {
        vendor = vendor_;
        version = QStringLiteral("5.27");
        specVersion = QStringLiteral("1.2");
        return name_;
    }
    uint Inhibit(const QString& desktopEntry, const QString& reason, const QVariantMap& hints) {
        Q_UNUSED(desktopEntry)
        Q_UNUSED(reason)
        Q_UNUSED(hints)
        const QString caller = message().service();
        callers_->addWatchedService(caller);
        // Counting up before use makes the first cookie 1.
        inhibitions_.insert(++lastCookie_, caller);
        return lastCookie_;
    }
    void UnInhibit(uint cookie) {
        // A cookie that is unknown or already lifted gets an error reply.
        if (!inhibitions_.remove(cookie))
            sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("no such inhibition"));
    }

private:
    QString name_, vendor_;
    QDBusConnection bus_;
    QDBusServiceWatcher* callers_;
    QHash<uint, QString> inhibitions_;  // by cookie: who asked
    uint lastCookie_ = 0;
};
