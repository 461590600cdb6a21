#pragma once

#include "platform/BannerHold.h"

#include <QDBusConnection>
#include <QJsonValue>
#include <QObject>
#include <memory>

class DaemonSwitch;
class QDBusMessage;
class QDBusServiceWatcher;

// The notification server's switch, by what the server calls itself in GetServerInformation;
// empty when Velmora has none for it.
QString daemonSwitchKind(const QString& serverName, const QString& vendor);

// Holds banners back with the running notification server's own controls, chosen by asking the
// server who it is (again whenever another server takes the name). Each change is asked for
// without waiting; the steps of one run one after another, and the latest wish wins.
// A value that outlives us is recorded (HoldRecord) before it is changed, and put back when the
// hold ends, when this object is destroyed, and, from the record, at the next start.
class NotificationBannerHold : public QObject, public BannerHold {
    Q_OBJECT
public:
    NotificationBannerHold(QDBusConnection bus, QString recordPath, QObject* parent = nullptr);
    // Puts back what the hold changed; the calls leave before this returns, unanswered.
    ~NotificationBannerHold() override;

    Form form() const override { return form_; }
    bool holdFailed() const override { return wanted_ && failed_; }
    void setHold(bool on, const QStringList& desktopFileIds) override;

    // The server confirmed that banners are held.
    bool isHeld() const { return held_ && inPlace_; }
    // Called when isHeld() changes.
    std::function<void()> onHeldChanged;

private:
    void probe();
    void serverAnswered(const QDBusMessage& reply);
    void reconcile();
    void takeHold();
    void settle();
    void setInPlace(bool inPlace);
    // Sets failed_, and tells of a change of holdFailed().
    void setFailed(bool failed);

    QDBusConnection bus_;
    QString recordPath_;
    QDBusServiceWatcher* watcher_;
    Form form_ = Form::Unknown;
    bool probed_ = false;
    std::shared_ptr<DaemonSwitch> server_;  // the running server's switch; null: none usable
    std::shared_ptr<DaemonSwitch> held_;    // the switch whose hold is, or may be, in place
    QJsonValue before_;                     // held_'s setting before the hold
    bool inPlace_ = false;                  // held_'s server confirmed the hold
    bool wanted_ = false;
    // The switch whose step waits for its answer; kept alive until then, so the answer comes.
    std::shared_ptr<DaemonSwitch> busyWith_;
    bool failed_ = false;                   // the last hold failed: not again until the wish changes
    bool stuck_ = false;                    // a value could not be put back: its record stays
};
