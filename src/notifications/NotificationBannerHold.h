#pragma once

#include "notifications/BackgroundHoldRecord.h"
#include "notifications/HoldRecord.h"
#include "platform/BannerHold.h"

#include <QDBusConnection>
#include <QJsonValue>
#include <QObject>
#include <memory>
#include <optional>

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
// hold ends, when this object is destroyed, and, from the record, at the next start. A value that
// cannot be put back yet (its settings store does not answer) stays recorded and is tried again
// when the store's bus name changes owner, without holding up the hold of the server now running.
// The record is read and written on a worker thread (BackgroundHoldRecord): nothing is decided
// before it has been read, and a hold is taken only once its record is on the disk.
class NotificationBannerHold : public BannerHold {
    Q_OBJECT
public:
    NotificationBannerHold(QDBusConnection bus, QString recordPath, QObject* parent = nullptr);
    NotificationBannerHold(QDBusConnection bus, QString recordPath, BackgroundHoldRecord::Files files,
                           QObject* parent = nullptr);
    // Puts back what the hold changed; the calls leave before this returns, unanswered. Waits
    // until the record as it stands then is on the disk.
    ~NotificationBannerHold() override;

    Form form() const override { return form_; }
    Problem holdProblem() const override { return wanted_ ? problem_ : Problem::None; }
    void setHold(bool on, const QStringList& desktopFileIds) override;

    // The server confirmed that banners are held.
    bool isHeld() const { return held_ && inPlace_; }

signals:
    // isHeld() changed.
    void heldChanged();

private:
    // A value to put back once its settings store answers.
    struct Later {
        std::shared_ptr<DaemonSwitch> daemon;
        QJsonValue before;
        bool busy = false;
    };

    std::shared_ptr<DaemonSwitch> makeSwitch(const QString& kind);
    void probe();
    void serverAnswered(const QDBusMessage& reply);
    // What the record found at start stands for, now that the running server is known.
    void takeOverFoundRecords();
    void reconcile();
    // held_ is busyWith_, its value before known: recorded, then held. `readNow`: the value was
    // just read, so nothing of ours is in place yet.
    void recordThenHold(bool readNow);
    // Whether held_ is the setting of the server running now.
    bool heldIsTheServers() const;
    void takeHold();
    void settle();
    // held_'s value goes to later_: the hold is no longer ours to change.
    void putBackHeldLater();
    void putBackLater();
    void watchLater();
    // The record as it stands now: what waits to be put back, and the hold in place. Written on
    // the worker; `done` hears whether it reached the disk.
    void writeRecord(BackgroundHoldRecord::Saved done = nullptr);
    void changedElsewhere(DaemonSwitch* daemon, const QJsonValue& now);
    void setInPlace(bool inPlace);
    // Sets problem_, and tells of a change of holdProblem().
    void setProblem(Problem problem);

    QDBusConnection bus_;
    BackgroundHoldRecord record_;
    quint64 writesAsked_ = 0;  // writeRecord() calls so far
    QDBusServiceWatcher* watcher_;
    QDBusServiceWatcher* laterWatcher_;       // the settings stores of later_
    bool busAnswered_ = false;                // the bus told its id: servers are asked from then on
    QString busId_;                           // the session bus's id: the records' session
    bool recordRead_ = false;                 // nothing is decided before
    std::optional<HoldRecord::Found> found_;  // read at start, until the first server answers
    Form form_ = Form::Unknown;
    bool probed_ = false;
    std::shared_ptr<DaemonSwitch> server_;  // the running server's switch; null: none usable
    QString serverOwner_;                   // its unique name on the bus
    std::shared_ptr<DaemonSwitch> held_;    // the switch whose hold is, or may be, in place
    QJsonValue before_;                     // held_'s setting before the hold (or as the user set it since)
    QString heldOwner_;                     // the unique name of held_'s server when it was held
    bool inPlace_ = false;                  // held_'s server confirmed the hold
    bool wanted_ = false;
    bool takenAgain_ = false;  // a hold someone else lifted was taken again, in this wish
    QList<Later> later_;
    // The switch whose step waits for its answer; kept alive until then, so the answer comes.
    std::shared_ptr<DaemonSwitch> busyWith_;
    Problem problem_ = Problem::None;  // not held: not tried again until the wish changes
};
