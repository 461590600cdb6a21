#include "platform/linux/notifications/NotificationBannerHold.h"

#include "platform/LogCategories.h"
#include "platform/linux/notifications/DBusReplies.h"
#include "platform/linux/notifications/DunstPause.h"
#include "platform/linux/notifications/GnomeShellBanners.h"
#include "platform/linux/notifications/HoldRecord.h"
#include "platform/linux/notifications/PlasmaInhibition.h"
#include "platform/linux/notifications/XfceDoNotDisturb.h"

#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QPointer>

namespace {

const QString notificationsService = QStringLiteral("org.freedesktop.Notifications");

// QObject switches are owned here, not by a parent: the hold keeps them while a step runs.
std::shared_ptr<DaemonSwitch> makeSwitch(const QString& kind, const QDBusConnection& bus) {
    if (kind == DunstPause::kindName)
        return std::make_shared<DunstPause>(bus);
    if (kind == XfceDoNotDisturb::kindName)
        return std::make_shared<XfceDoNotDisturb>(bus);
    if (kind == PlasmaInhibition::kindName)
        return std::make_shared<PlasmaInhibition>(bus);
    if (kind == GnomeShellBanners::kindName)
        return std::make_shared<GnomeShellBanners>(bus);
    return nullptr;
}

} // namespace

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
    : QObject(parent), bus_(std::move(bus)), recordPath_(std::move(recordPath)),
      watcher_(new QDBusServiceWatcher(notificationsService, bus_, QDBusServiceWatcher::WatchForOwnerChange, this)) {
    // A hold left in place by a process that crashed or was killed: put back (or kept, if the
    // Guard is still on) once we know which server runs now.
    if (const std::optional<HoldRecord> record = HoldRecord::load(recordPath_)) {
        held_ = makeSwitch(record->kind, bus_);
        before_ = record->before;
        if (!held_) {
            qCWarning(lcNotify()) << "The banner hold's record names an unknown daemon:" << record->kind;
            HoldRecord::remove(recordPath_);
        }
    }
    connect(watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) {
                if (newOwner.isEmpty())
                    serverAnswered(QDBusMessage::createError(QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner"),
                                                             QStringLiteral("the notification server left")));
                else
                    probe();
            });
    probe();
}

NotificationBannerHold::~NotificationBannerHold() {
    if (!held_)
        return;
    // Sent now; the answers would come after we are gone. The record goes with the hold: a
    // record left behind would put this value back at the next start, over whatever the user
    // sets in between.
    const bool daemonGone = held_->livesInDaemon() && (!server_ || server_->kind() != held_->kind());
    if (!daemonGone)
        held_->restore(before_, [](bool) {});
    if (held_->outlivesUs())
        HoldRecord::remove(recordPath_);
}

void NotificationBannerHold::probe() {
    const QDBusMessage call = QDBusMessage::createMethodCall(notificationsService, QStringLiteral("/org/freedesktop/Notifications"),
                                                             notificationsService, QStringLiteral("GetServerInformation"));
    // Asking must not start a server that is not running; one that starts later is asked then.
    QDBusMessage ask = call;
    ask.setAutoStartService(false);
    callWithoutWaiting(bus_, ask, this, [this](const QDBusMessage& reply) { serverAnswered(reply); });
}

void NotificationBannerHold::serverAnswered(const QDBusMessage& reply) {
    QString kind;
    if (reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() >= 2) {
        const QString name = reply.arguments().at(0).toString(), vendor = reply.arguments().at(1).toString();
        kind = daemonSwitchKind(name, vendor);
        qCDebug(lcNotify()) << "Notification server:" << name << vendor << "switch:" << (kind.isEmpty() ? "none" : kind);
    } else {
        qCDebug(lcNotify()) << "No notification server answers:" << reply.errorMessage();
    }
    // A restarted daemon starts without our hold, even if it is the same kind.
    if (held_ && held_->livesInDaemon())
        setInPlace(false);
    // A fresh switch follows the new server's values from the start.
    server_ = kind.isEmpty() ? nullptr : (held_ && held_->kind() == kind ? held_ : makeSwitch(kind, bus_));
    probed_ = true;
    setFailed(false);
    const Form form = !server_ ? Form::Unavailable : server_->perApplication() ? Form::PerApplication : Form::AllBanners;
    if (form != form_) {
        form_ = form;
        if (onFormChanged)
            onFormChanged();
    }
    reconcile();
}

void NotificationBannerHold::setHold(bool on, const QStringList& desktopFileIds) {
    // Every form driven from here holds all banners: which applications are guarded only
    // decides whether there is anything to hold.
    const bool wanted = on && !desktopFileIds.isEmpty();
    if (wanted == wanted_)
        return;
    // Cleared first: a failure told while wanted is then told to be over.
    setFailed(false);
    wanted_ = wanted;
    reconcile();
}

void NotificationBannerHold::setFailed(bool failed) {
    const bool before = holdFailed();
    failed_ = failed;
    if (holdFailed() != before && onFormChanged)
        onFormChanged();
}

void NotificationBannerHold::setInPlace(bool inPlace) {
    if (inPlace == inPlace_)
        return;
    inPlace_ = inPlace;
    if (onHeldChanged)
        onHeldChanged();
}

void NotificationBannerHold::settle() {
    if (held_ && held_->outlivesUs())
        HoldRecord::remove(recordPath_);
    held_.reset();
    before_ = QJsonValue();
    setInPlace(false);
}

void NotificationBannerHold::reconcile() {
    if (busyWith_ || !probed_)
        return;
    const bool sameDaemon = held_ && server_ && held_->kind() == server_->kind();
    if (held_ && (!wanted_ || !sameDaemon)) {
        if (!sameDaemon && held_->livesInDaemon()) {
            settle();  // its daemon is gone, and the hold went with it
            reconcile();
            return;
        }
        if (stuck_)
            return;
        busyWith_ = held_;
        held_->restore(before_, [this](bool settled) {
            busyWith_.reset();
            if (settled) {
                settle();
            } else {
                stuck_ = true;  // the record stays for the next start
                setInPlace(false);
            }
            reconcile();
        });
        return;
    }
    if (!wanted_ || failed_ || stuck_ || !server_ || (held_ && inPlace_))
        return;
    busyWith_ = server_;
    if (held_ || !server_->outlivesUs()) {
        // The value before is known already (recorded by us, or nothing outlives us).
        held_ = server_;
        takeHold();
        return;
    }
    server_->read([this](std::optional<QJsonValue> before) {
        // Nothing is changed that could not be recorded first.
        if (!before || !HoldRecord{busyWith_->kind(), *before}.save(recordPath_)) {
            busyWith_.reset();
            setFailed(true);
            return;
        }
        held_ = busyWith_;
        before_ = *before;
        takeHold();
    });
}

void NotificationBannerHold::takeHold() {
    busyWith_->hold([this](bool ok) {
        busyWith_.reset();
        setFailed(!ok);
        setInPlace(ok);
        reconcile();
    });
}
