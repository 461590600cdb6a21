/*
 * Asks Plasma over D-Bus to inhibit notifications and keeps the cookie it answers with. That
 * cookie is the only state linking hold() to restore(): a successful hold() stores it, and
 * restore() hands it back to end the inhibition. The value before a hold plays no part here.
 */
#include "notifications/PlasmaInhibition.h"

#include "platform/LogCategories.h"
#include "session/DBusCalls.h"

#include <QDBusMessage>

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");
const QString applicationId = QStringLiteral("com.orrinvale.Velmora");

}  // namespace

PlasmaInhibition::PlasmaInhibition(QDBusConnection bus, QObject* parent) : DaemonSwitch(parent), bus_(std::move(bus)) {}

// Answers before it returns, with a null value, since undoing the hold needs the cookie and no
// earlier setting.
void PlasmaInhibition::read(std::function<void(std::optional<QJsonValue>)> done) { done(QJsonValue()); }

void PlasmaInhibition::hold(std::function<void(bool ok)> done) {
    QDBusMessage inhibit = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Inhibit"));
    inhibit.setArguments({applicationId, tr("Guard is on"), QVariantMap()});
    callWithoutWaiting(bus_, inhibit, this, [this, done = std::move(done)](const QDBusMessage& reply) {
        const bool ok = reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty();
        if (ok)
            cookie_ = reply.arguments().first().toUInt();
        else
            qCWarning(lcNotify()) << "Plasma did not inhibit notifications:" << reply.errorMessage();
        done(ok);
    });
}

void PlasmaInhibition::restore(const QJsonValue&, std::function<void(bool settled)> done) {
    // Tests for a missing cookie, not for zero: a cookie of 0 is still handed back. Without one,
    // done runs before restore() returns.
    if (!cookie_) {
        done(true);
        return;
    }
    QDBusMessage uninhibit = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("UnInhibit"));
    uninhibit.setArguments({*cookie_});
    callWithoutWaiting(bus_, uninhibit, this, [this, done = std::move(done)](const QDBusMessage& reply) {
        // An unknown cookie or a server that is gone: the inhibition is over either way.
        if (reply.type() == QDBusMessage::ErrorMessage && !daemonIsGone(reply))
            qCWarning(lcNotify()) << "Plasma did not lift its inhibition:" << reply.errorMessage();
        // Dropped even after a refusal, so a second restore() sends nothing and the caller does
        // not queue another try.
        cookie_.reset();
        done(true);
    });
}
