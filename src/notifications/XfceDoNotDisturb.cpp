/*
 * Holds banners back by setting a do-not-disturb property in Xfconf, and puts the earlier state
 * back afterwards. Values travel as small JSON objects that tell a property never set from one set
 * to false, so a restore can remove the property again. The last known state is cached in
 * current_, filled by a first read at construction and kept up to date by Xfconf's signals and by
 * our own successful writes. read() answers from that cache when it can.
 */
#include "notifications/XfceDoNotDisturb.h"

#include "platform/LogCategories.h"
#include "session/DBusCalls.h"

#include <QDBusMessage>
#include <QJsonObject>

namespace {

const QString service = QStringLiteral("org.xfce.Xfconf");
const QString path = QStringLiteral("/org/xfce/Xfconf");
const QString interface = QStringLiteral("org.xfce.Xfconf");
const QString notifydChannel = QStringLiteral("xfce4-notifyd");
const QString dndProperty = QStringLiteral("/do-not-disturb");
const QString notFound = QStringLiteral("org.xfce.Xfconf.Error.PropertyNotFound");

QDBusMessage xfconfCall(const QString& method, const QVariantList& args) {
    QDBusMessage m = QDBusMessage::createMethodCall(service, path, interface, method);
    m.setArguments(args);
    return m;
}

// {"set": false} for a value the user never set; {"set": true, "value": v} otherwise.
QJsonValue unset() { return QJsonObject{{QStringLiteral("set"), false}}; }
QJsonValue setTo(bool value) { return QJsonObject{{QStringLiteral("set"), true}, {QStringLiteral("value"), value}}; }

// Turns a GetProperty answer into the recorded form. A missing property is a valid answer, {"set":
// false}; any other error gives nullopt, which makes NotificationBannerHold refuse to hold, as it
// could not restore the value.
std::optional<QJsonValue> recordedForm(const QDBusMessage& reply) {
    if (reply.type() == QDBusMessage::ErrorMessage)
        return reply.errorName() == notFound ? std::optional<QJsonValue>(unset()) : std::nullopt;
    if (reply.arguments().isEmpty())
        return std::nullopt;
    // The value arrives wrapped in a D-Bus variant, so it is unwrapped before its type is checked.
    const QVariant value = reply.arguments().first().value<QDBusVariant>().variant();
    if (value.typeId() != QMetaType::Bool)
        return std::nullopt;  // not ours to interpret, nor to overwrite
    return setTo(value.toBool());
}

}  // namespace

XfceDoNotDisturb::XfceDoNotDisturb(QDBusConnection bus, QObject* parent) : DaemonSwitch(parent), bus_(std::move(bus)) {
    // The SLOT() signatures are matched as text at run time: a slot renamed or given other
    // parameter types still compiles, but its signal no longer arrives.
    bus_.connect(service, path, interface, QStringLiteral("PropertyChanged"), this,
                 SLOT(propertyChanged(QString, QString, QDBusVariant)));
    bus_.connect(service, path, interface, QStringLiteral("PropertyRemoved"), this,
                 SLOT(propertyRemoved(QString, QString)));
    // Subscribed first, then read, so a change made after the read is not missed. The null
    // callback only fills the cache.
    read(nullptr);
}

void XfceDoNotDisturb::propertyChanged(const QString& ch, const QString& prop, const QDBusVariant& value) {
    if (ch != notifydChannel || prop != dndProperty)
        return;
    if (value.variant().typeId() == QMetaType::Bool)
        current_ = setTo(value.variant().toBool());
    else
        current_.reset();
}

void XfceDoNotDisturb::propertyRemoved(const QString& ch, const QString& prop) {
    // Removal of the root "/" counts too, as it takes the property with it.
    if (ch == notifydChannel && (prop == dndProperty || prop == QLatin1String("/")))
        current_ = unset();
}

void XfceDoNotDisturb::read(std::function<void(std::optional<QJsonValue>)> done) {
    // A cached value is handed over before read() returns; a null callback always goes on to ask
    // the bus.
    if (current_ && done) {
        done(current_);
        return;
    }
    callWithoutWaiting(bus_, xfconfCall(QStringLiteral("GetProperty"), {notifydChannel, dndProperty}), this,
                       [this, done = std::move(done)](const QDBusMessage& reply) {
                           const std::optional<QJsonValue> value = recordedForm(reply);
                           if (value)
                               current_ = value;
                           else if (done)
                               qCWarning(lcNotify())
                                   << "xfce4-notifyd's do-not-disturb could not be read:" << reply.errorName()
                                   << reply.errorMessage();
                           if (done)
                               done(value);
                       });
}

// The cache changes only once Xfconf confirms the write; after a failure it keeps the value it
// had.
void XfceDoNotDisturb::hold(std::function<void(bool ok)> done) {
    callWithoutWaiting(bus_,
                       xfconfCall(QStringLiteral("SetProperty"),
                                  {notifydChannel, dndProperty, QVariant::fromValue(QDBusVariant(true))}),
                       this, [this, done = std::move(done)](const QDBusMessage& reply) {
                           const bool ok = reply.type() == QDBusMessage::ReplyMessage;
                           if (ok)
                               current_ = setTo(true);
                           else
                               qCWarning(lcNotify())
                                   << "xfce4-notifyd's do-not-disturb could not be set:" << reply.errorMessage();
                           done(ok);
                       });
}

// A value of {"set": true, "value": false} is written back as false, while {"set": false} resets
// the property so that it is absent again. A null value has no "set" and is reset as well.
void XfceDoNotDisturb::restore(const QJsonValue& before, std::function<void(bool settled)> done) {
    const QJsonObject b = before.toObject();
    const bool wasSet = b.value(QStringLiteral("set")).toBool(false);
    const QDBusMessage call =
        wasSet ? xfconfCall(
            QStringLiteral("SetProperty"),
            {notifydChannel, dndProperty, QVariant::fromValue(QDBusVariant(b.value(QStringLiteral("value")).toBool()))})
               : xfconfCall(QStringLiteral("ResetProperty"), {notifydChannel, dndProperty, false});
    // `before` is captured by copy, because the caller's own value may have changed by the time
    // the answer comes.
    callWithoutWaiting(bus_, call, this, [this, before, done = std::move(done)](const QDBusMessage& reply) {
        const bool ok = reply.type() == QDBusMessage::ReplyMessage;
        if (ok)
            current_ = before;
        else
            qCWarning(lcNotify()) << "xfce4-notifyd's do-not-disturb could not be put back:" << reply.errorMessage();
        done(ok);
    });
}

// Missing fields count as false, so null, {"set": false} and {"set": true, "value": false} all
// mean that nothing is held.
bool XfceDoNotDisturb::isHolding(const QJsonValue& value) const {
    const QJsonObject o = value.toObject();
    return o.value(QStringLiteral("set")).toBool(false) && o.value(QStringLiteral("value")).toBool(false);
}

// Given to restore() as the value before, this removes the property rather than writing false.
QJsonValue XfceDoNotDisturb::notHolding() const { return unset(); }
