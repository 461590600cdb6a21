#pragma once

#include "notifications/DaemonSwitch.h"

#include <QDBusConnection>
#include <QObject>

// KDE Plasma's notification inhibition (Inhibit and UnInhibit on org.freedesktop.Notifications):
// no banner shows while it lasts, the notifications go to the server's history, and the server
// lifts it by itself when our connection ends. Nothing is recorded: nothing outlives us.
class PlasmaInhibition : public DaemonSwitch {
    Q_OBJECT
public:
    static inline const QString kindName = QStringLiteral("plasma");

    explicit PlasmaInhibition(QDBusConnection bus, QObject* parent = nullptr);

    QString kind() const override { return kindName; }
    bool outlivesUs() const override { return false; }
    bool livesInDaemon() const override { return true; }
    void read(std::function<void(std::optional<QJsonValue>)> done) override;
    void hold(std::function<void(bool ok)> done) override;
    void restore(const QJsonValue& before, std::function<void(bool settled)> done) override;

private:
    QDBusConnection bus_;
    std::optional<uint> cookie_;
};
