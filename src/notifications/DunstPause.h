#pragma once

#include "notifications/DaemonSwitch.h"

#include <QDBusConnection>
#include <QObject>

class QDBusMessage;

// dunst's pause (its D-Bus control interface, property `paused`): banners wait in its queue and
// show once it is lifted, so nothing is lost. The pause lasts as long as dunst runs.
// The value is followed as it changes, so a hold can record it and pause at once. dunst tells of
// every Set, even one that changes nothing, before it answers it: one heard while none of ours
// waits for its answer was someone else's.
class DunstPause : public DaemonSwitch {
    Q_OBJECT
public:
    static inline const QString kindName = QStringLiteral("dunst");

    explicit DunstPause(QDBusConnection bus, QObject* parent = nullptr);

    QString kind() const override { return kindName; }
    bool outlivesUs() const override { return true; }
    bool livesInDaemon() const override { return true; }
    void read(std::function<void(std::optional<QJsonValue>)> done) override;
    void hold(std::function<void(bool ok)> done) override;
    void restore(const QJsonValue& before, std::function<void(bool settled)> done) override;

private slots:
    void propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);

private:
    void setPaused(bool paused, std::function<void(const QDBusMessage&)> done);

    QDBusConnection bus_;
    std::optional<bool> paused_;  // as last heard from dunst
    int setsUnanswered_ = 0;      // our Sets that dunst has not answered yet
};
