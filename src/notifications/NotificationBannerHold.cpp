#include "notifications/NotificationBannerHold.h"

#include "notifications/DunstPause.h"
#include "notifications/GnomeShellBanners.h"
#include "notifications/PlasmaInhibition.h"
#include "notifications/XfceDoNotDisturb.h"
#include "platform/LogCategories.h"
#include "session/DBusCalls.h"

#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QSet>

namespace {

const QString notificationsService = QStringLiteral("org.freedesktop.Notifications");

}  // namespace

QString daemonSwitchKind(const QString& serverName, const QString& vendor) {
    if (serverName == QLatin1String("dunst"))
        return DunstPause::kindName;
    if (serverName == QLatin1String("Xfce Notify Daemon") || serverName == QLatin1String("xfce4-notifyd"))
        return XfceDoNotDisturb::kindName;
    if (serverName == QLatin1String("Plasma") && vendor == QLatin1String("KDE"))
        return PlasmaInhibition::kindName;
    if (serverName == QLatin1String("gnome-shell"))
        return GnomeShellBanners::kindName;
    // mako's modes depend on the user's own configuration: not driven from here.
    return {};
}

NotificationBannerHold::NotificationBannerHold(QDBusConnection bus, QString recordPath, QObject* parent)
    : NotificationBannerHold(std::move(bus), std::move(recordPath), {}, parent) {}

NotificationBannerHold::NotificationBannerHold(QDBusConnection bus, QString recordPath,
                                               BackgroundHoldRecord::Files files, QObject* parent)
    : BannerHold(parent), bus_(std::move(bus)), record_(std::move(recordPath), std::move(files)),
      watcher_(new QDBusServiceWatcher(notificationsService, bus_, QDBusServiceWatcher::WatchForOwnerChange, this)),
      laterWatcher_(new QDBusServiceWatcher(QString(), bus_, QDBusServiceWatcher::WatchForOwnerChange, this)) {
    laterWatcher_->setWatchedServices({});
    // A hold left in place by a process that crashed or was killed: put back (or kept, if the
    // Guard is still on) once we know which server runs now.
    record_.load([this](HoldRecord::Found found) {
        recordRead_ = true;
        found_ = std::move(found);
        if (!probed_)
            return;  // taken over when the server answers
        takeOverFoundRecords();
        reconcile();
        putBackLater();
    });
    connect(watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) {
                if (!busAnswered_)
                    return;  // asked once it has
                if (newOwner.isEmpty())
                    serverAnswered(
                        QDBusMessage::createError(QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner"),
                                                  QStringLiteral("the notification server left")));
                else
                    probe();
            });
    connect(laterWatcher_, &QDBusServiceWatcher::serviceOwnerChanged, this, [this] { putBackLater(); });
    const QDBusMessage getId =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId"));
    callWithoutWaiting(bus_, getId, this, [this](const QDBusMessage& reply) {
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            busId_ = reply.arguments().first().toString();
        else
            qCWarning(lcNotify()) << "The session bus did not tell its id:" << reply.errorMessage();
        busAnswered_ = true;
        probe();
    });
}

NotificationBannerHold::~NotificationBannerHold() {
    if (!held_)
        return;
    // Sent now; the answers would come after we are gone. The hold's record goes with it: a
    // record left behind would put this value back at the next start, over whatever the user
    // sets in between. What still waits to be put back stays recorded for the next start.
    const bool daemonGone =
        held_->livesInDaemon() && (!server_ || server_->kind() != held_->kind() || heldOwner_ != serverOwner_);
    if (!daemonGone)
        held_->restore(before_, [](bool) {});
    const bool recorded = held_->outlivesUs();
    held_.reset();
    if (recorded)
        writeRecord();  // record_ waits for it as it goes
}

// QObject switches are owned here, not by a parent: the hold keeps them while a step runs.
std::shared_ptr<DaemonSwitch> NotificationBannerHold::makeSwitch(const QString& kind) {
    std::shared_ptr<DaemonSwitch> made;
    if (kind == DunstPause::kindName)
        made = std::make_shared<DunstPause>(bus_);
    else if (kind == XfceDoNotDisturb::kindName)
        made = std::make_shared<XfceDoNotDisturb>(bus_);
    else if (kind == PlasmaInhibition::kindName)
        made = std::make_shared<PlasmaInhibition>(bus_);
    else if (kind == GnomeShellBanners::kindName)
        made = std::make_shared<GnomeShellBanners>(bus_);
    if (made)
        connect(made.get(), &DaemonSwitch::changedElsewhere, this,
                [this, daemon = made.get()](const QJsonValue& now) { changedElsewhere(daemon, now); });
    return made;
}

void NotificationBannerHold::probe() {
    const QDBusMessage call =
        QDBusMessage::createMethodCall(notificationsService, QStringLiteral("/org/freedesktop/Notifications"),
                                       notificationsService, QStringLiteral("GetServerInformation"));
    // Asking must not start a server that is not running; one that starts later is asked then.
    QDBusMessage ask = call;
    ask.setAutoStartService(false);
    callWithoutWaiting(bus_, ask, this, [this](const QDBusMessage& reply) { serverAnswered(reply); });
}

void NotificationBannerHold::serverAnswered(const QDBusMessage& reply) {
    QString kind, owner;
    if (reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() >= 2) {
        const QString name = reply.arguments().at(0).toString(), vendor = reply.arguments().at(1).toString();
        kind = daemonSwitchKind(name, vendor);
        owner = reply.service();  // the sender: the server's unique name
        qCDebug(lcNotify()) << "Notification server:" << name << vendor
                            << "switch:" << (kind.isEmpty() ? "none" : kind);
    } else {
        qCDebug(lcNotify()) << "No notification server answers:" << reply.errorMessage();
    }
    // A restarted daemon starts without our hold, even if it is the same kind.
    if (held_ && held_->livesInDaemon())
        setInPlace(false);
    // What lived in a server that is gone went with it.
    later_.removeIf([](const Later& l) { return l.daemon->livesInDaemon() && !l.busy; });
    // A fresh switch follows the new server's values from the start; one kept in a settings store
    // is the same whichever process serves it.
    const bool sameAsHeld = held_ && held_->kind() == kind && (!held_->livesInDaemon() || heldOwner_ == owner);
    server_ = kind.isEmpty() ? nullptr : sameAsHeld ? held_ : makeSwitch(kind);
    serverOwner_ = owner;
    probed_ = true;
    takenAgain_ = false;
    setProblem(Problem::None);
    const Form form = !server_                    ? Form::Unavailable
                      : server_->perApplication() ? Form::PerApplication
                                                  : Form::AllBanners;
    if (form != form_) {
        form_ = form;
        emit formChanged();
    }
    if (found_)
        takeOverFoundRecords();  // once read
    reconcile();
    putBackLater();
}

void NotificationBannerHold::takeOverFoundRecords() {
    const HoldRecord::Found found = *found_;
    found_.reset();
    for (const HoldRecord& r : found.records) {
        const bool ofTheServer = server_ && server_->kind() == r.kind;
        const std::shared_ptr<DaemonSwitch> daemon = ofTheServer ? server_ : makeSwitch(r.kind);
        if (!daemon) {
            qCWarning(lcNotify()) << "The banner hold's record names an unknown daemon:" << r.kind;
            continue;
        }
        if (!recordStillStands(r, daemon->livesInDaemon(), busId_, ofTheServer ? serverOwner_ : QString())) {
            qCDebug(lcNotify()) << "The banner hold's record of" << r.kind << "went with its server";
            continue;
        }
        if (ofTheServer && !held_) {
            held_ = server_;
            before_ = r.before;
            heldOwner_ = serverOwner_;
        } else {
            later_.append({daemon, r.before});
        }
    }
    if (found.untrusted && server_ && server_->outlivesUs() && !held_) {
        // A hold of ours may have been left in the running server, its value before unknown: it
        // is lifted rather than left on for good (what nobody set holds nothing back).
        qCWarning(lcNotify()) << "A hold of" << server_->kind() << "that may be ours is lifted";
        held_ = server_;
        before_ = server_->notHolding();
        heldOwner_ = serverOwner_;
    }
    if (!found.records.isEmpty())
        writeRecord();  // without what no longer stands
    watchLater();
}

void NotificationBannerHold::setHold(bool on, const QStringList& desktopFileIds) {
    // Every form driven from here holds all banners: which applications are guarded only
    // decides whether there is anything to hold.
    const bool wanted = on && !desktopFileIds.isEmpty();
    if (wanted == wanted_)
        return;
    // Cleared first: a problem told while wanted is then told to be over.
    setProblem(Problem::None);
    takenAgain_ = false;
    wanted_ = wanted;
    reconcile();
    putBackLater();
}

void NotificationBannerHold::setProblem(Problem problem) {
    const Problem before = holdProblem();
    problem_ = problem;
    if (holdProblem() != before)
        emit formChanged();
}

void NotificationBannerHold::setInPlace(bool inPlace) {
    if (inPlace == inPlace_)
        return;
    inPlace_ = inPlace;
    emit heldChanged();
}

void NotificationBannerHold::writeRecord(BackgroundHoldRecord::Saved done) {
    QList<HoldRecord> records;
    for (const Later& l : later_)
        records.append({l.daemon->kind(), l.before, busId_, QString()});
    if (held_ && held_->outlivesUs())
        records.append({held_->kind(), before_, busId_, held_->livesInDaemon() ? heldOwner_ : QString()});
    ++writesAsked_;
    record_.save(records, std::move(done));
}

void NotificationBannerHold::settle() {
    const bool recorded = held_ && held_->outlivesUs();
    held_.reset();
    before_ = QJsonValue();
    heldOwner_.clear();
    if (recorded)
        writeRecord();
    setInPlace(false);
}

void NotificationBannerHold::putBackHeldLater() {
    later_.append({held_, before_});
    held_.reset();
    before_ = QJsonValue();
    heldOwner_.clear();
    setInPlace(false);
    watchLater();
}

void NotificationBannerHold::watchLater() {
    QSet<QString> services;
    for (const Later& l : later_)
        services.insert(l.daemon->settingsService());
    laterWatcher_->setWatchedServices(QStringList(services.begin(), services.end()));
}

void NotificationBannerHold::putBackLater() {
    for (Later& l : later_) {
        if (l.busy)
            continue;
        l.busy = true;
        l.daemon->restore(l.before, [this, daemon = l.daemon.get()](bool settled) {
            const qsizetype i = std::find_if(later_.begin(), later_.end(),
                                             [daemon](const Later& x) { return x.daemon.get() == daemon; })
                                - later_.begin();
            if (i == later_.size())
                return;
            if (!settled) {
                later_[i].busy = false;  // tried again when its settings store changes hands
                return;
            }
            later_.removeAt(i);
            writeRecord();
            watchLater();
            reconcile();
        });
    }
}

bool NotificationBannerHold::heldIsTheServers() const {
    return held_ && server_ && held_->kind() == server_->kind()
           && (!held_->livesInDaemon() || heldOwner_ == serverOwner_);
}

void NotificationBannerHold::reconcile() {
    if (busyWith_ || !probed_ || !recordRead_)
        return;
    if (held_) {
        if (!heldIsTheServers()) {
            if (held_->livesInDaemon()) {
                settle();  // its daemon is gone, and the hold went with it
                reconcile();
                return;
            }
            // Kept in a settings store that outlives its server: put back once the store answers,
            // without holding up the hold of the server that runs now.
            putBackHeldLater();
            writeRecord();
            putBackLater();
            reconcile();
            return;
        }
        if (!wanted_) {
            busyWith_ = held_;
            held_->restore(before_, [this](bool settled) {
                busyWith_.reset();
                if (settled) {
                    settle();
                } else {
                    // Recorded still; tried again when the server or its settings store changes
                    // hands, or the wish changes, and at the next start.
                    putBackHeldLater();
                }
                reconcile();
            });
            return;
        }
    }
    if (!wanted_ || problem_ != Problem::None || !server_ || (held_ && inPlace_))
        return;
    if (!held_) {
        // A value of this setting that waits to be put back is its value before any hold of
        // ours; while it is being put back, the hold waits for the answer.
        for (qsizetype i = 0; i < later_.size(); ++i) {
            if (later_[i].daemon->kind() != server_->kind())
                continue;
            if (later_[i].busy)
                return;
            held_ = server_;
            before_ = later_[i].before;
            later_.removeAt(i);
            watchLater();
            break;
        }
    }
    busyWith_ = server_;
    if (held_ || !server_->outlivesUs()) {
        // The value before is known already (recorded by us, or nothing outlives us).
        held_ = server_;
        heldOwner_ = serverOwner_;
        if (!held_->outlivesUs()) {
            takeHold();
            return;
        }
        // Written again even so: with this session's marks, and never left unrecorded.
        recordThenHold(false);
        return;
    }
    server_->read([this, owner = serverOwner_](std::optional<QJsonValue> before) {
        // Nothing is changed that could not be recorded first.
        if (!before) {
            busyWith_.reset();
            setProblem(Problem::NotRecorded);
            return;
        }
        held_ = busyWith_;
        before_ = *before;
        heldOwner_ = owner;
        recordThenHold(true);
    });
}

void NotificationBannerHold::recordThenHold(bool readNow) {
    // Until the answer comes, busyWith_ keeps every other step waiting, and every record written
    // meanwhile carries this hold too (a later one may be the write that reaches the disk).
    writeRecord([this, readNow, asked = writesAsked_ + 1](bool written) {
        if (!written) {
            busyWith_.reset();
            if (readNow) {
                held_.reset();
                before_ = QJsonValue();
                heldOwner_.clear();
                // A write asked for since carried the hold that is dropped now.
                if (writesAsked_ != asked)
                    writeRecord();
            }
            setProblem(Problem::NotRecorded);
            return;
        }
        if (wanted_ && heldIsTheServers()) {
            takeHold();
            return;
        }
        // The Guard went off, or the server changed, while the record was written: nothing was
        // held, and reconcile() decides anew.
        busyWith_.reset();
        if (readNow)
            settle();
        reconcile();
    });
}

void NotificationBannerHold::takeHold() {
    busyWith_->hold([this](bool ok) {
        busyWith_.reset();
        setProblem(ok ? Problem::None : Problem::Refused);
        setInPlace(ok);
        reconcile();
    });
}

void NotificationBannerHold::changedElsewhere(DaemonSwitch* daemon, const QJsonValue& now) {
    // Only a hold of ours that is in place, or that someone else lifted, and no step of ours on the way.
    if (daemon != held_.get() || !wanted_ || busyWith_ || (!inPlace_ && problem_ != Problem::Lifted))
        return;
    // The setting as the user (or another program) has it now is what goes back when the hold
    // ends: a pause set during the Guard stays.
    before_ = now;
    writeRecord();
    if (held_->isHolding(now)) {
        setInPlace(true);
        if (problem_ == Problem::Lifted)
            setProblem(Problem::None);
        return;
    }
    setInPlace(false);
    if (!takenAgain_) {
        qCInfo(lcNotify()) << "The banner hold was lifted from outside; taken again";
        takenAgain_ = true;
        busyWith_ = held_;
        takeHold();
        return;
    }
    // Lifted again: whoever did it means it. Not fought over, but said.
    qCWarning(lcNotify()) << "The banner hold was lifted from outside again; banners are not held";
    setProblem(Problem::Lifted);
}
