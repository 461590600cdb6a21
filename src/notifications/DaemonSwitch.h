#pragma once

#include <QJsonValue>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

// One notification daemon's own control that holds back every banner while it is on (a pause,
// do-not-disturb, an inhibition). Every step answers through its callback, never by waiting;
// a callback is not called once the switch is destroyed.
class DaemonSwitch : public QObject {
    Q_OBJECT
public:
    explicit DaemonSwitch(QObject* parent = nullptr) : QObject(parent) {}
    ~DaemonSwitch() override = default;

    // Names the daemon in the record kept on disk.
    virtual QString kind() const = 0;
    // Whether the hold outlives our process. If so, the setting's value before the hold is read
    // and recorded first, and put back afterwards; if not, it ends with our connection.
    virtual bool outlivesUs() const = 0;
    // Whether the setting lives in the daemon's own process, so that it ends when another server
    // takes over (a pause) rather than staying in a settings store (do-not-disturb in xfconf).
    virtual bool livesInDaemon() const = 0;
    // Whether only guarded applications' banners are held (the rest still show).
    virtual bool perApplication() const { return false; }
    // The setting's value as the user has it; nothing when it cannot be read.
    virtual void read(std::function<void(std::optional<QJsonValue>)> done) = 0;
    // Turns the hold on; false when the daemon refused.
    virtual void hold(std::function<void(bool ok)> done) = 0;
    // Puts back the value read before the hold. `settled`: nothing of ours is left in place
    // (put back, or gone with the daemon), so the record may go.
    virtual void restore(const QJsonValue& before, std::function<void(bool settled)> done) = 0;

    // Whether a value of the setting holds banners back.
    virtual bool isHolding(const QJsonValue& value) const { return value.toBool(false); }
    // The value of a setting nobody changed: no hold.
    virtual QJsonValue notHolding() const { return QJsonValue(false); }
    // The bus name that answers for the setting; a restore that failed is tried again when its
    // owner changes.
    virtual QString settingsService() const { return QStringLiteral("org.freedesktop.Notifications"); }

signals:
    // Someone else (the user, another program) set the setting, to `now`; told only by switches
    // that can tell those changes from their own.
    void changedElsewhere(const QJsonValue& now);
};
