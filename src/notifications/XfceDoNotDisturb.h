#pragma once

#include "notifications/DaemonSwitch.h"

#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>

class QDBusMessage;

// xfce4-notifyd's do-not-disturb, a setting in xfconf (channel xfce4-notifyd, /do-not-disturb):
// no banner shows while it is on, and the daemon logs the notifications as the user set it to.
// It stays in xfconf after we end, so its value before the hold, set or not, is recorded and put
// back: a value the user never set is removed again rather than set to false.
class XfceDoNotDisturb : public DaemonSwitch {
    Q_OBJECT
public:
    static inline const QString kindName = QStringLiteral("xfce4-notifyd");

    explicit XfceDoNotDisturb(QDBusConnection bus, QObject* parent = nullptr);

    QString kind() const override { return kindName; }
    bool outlivesUs() const override { return true; }
    bool livesInDaemon() const override { return false; }
    void read(std::function<void(std::optional<QJsonValue>)> done) override;
    void hold(std::function<void(bool ok)> done) override;
    void restore(const QJsonValue& before, std::function<void(bool settled)> done) override;
    bool isHolding(const QJsonValue& value) const override;
    QJsonValue notHolding() const override;
    QString settingsService() const override { return QStringLiteral("org.xfce.Xfconf"); }

private slots:
    void propertyChanged(const QString& channel, const QString& property, const QDBusVariant& value);
    void propertyRemoved(const QString& channel, const QString& property);

private:
    QDBusConnection bus_;
    std::optional<QJsonValue> current_;  // as last heard from xfconf, in the recorded form
};
