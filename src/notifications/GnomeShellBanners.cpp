#include "notifications/GnomeShellBanners.h"

#include "platform/LogCategories.h"
#include "session/DBusCalls.h"

#include <QDBusMessage>

GnomeShellBanners::GnomeShellBanners(QDBusConnection bus, QObject* parent)
    : DaemonSwitch(parent), bus_(std::move(bus)) {}

void GnomeShellBanners::setHeld(bool on, std::function<void(bool ok)> done) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.gnome.Shell"), QStringLiteral("/com/orrinvale/Velmora/ShellAgent"),
        QStringLiteral("com.orrinvale.Velmora.ShellAgent"), QStringLiteral("SetBannerHold"));
    call.setArguments({on});
    callWithoutWaiting(bus_, call, this, [on, done = std::move(done)](const QDBusMessage& reply) {
        const bool ok = reply.type() == QDBusMessage::ReplyMessage;
        if (!ok)
            qCWarning(lcNotify()) << "Velmora's Shell extension did not" << (on ? "hold" : "release")
                                  << "banners:" << reply.errorMessage();
        done(ok || (!on && daemonIsGone(reply)));
    });
}

void GnomeShellBanners::hold(std::function<void(bool ok)> done) { setHeld(true, std::move(done)); }

void GnomeShellBanners::restore(const QJsonValue&, std::function<void(bool settled)> done) {
    // Whatever the answer, nothing outlives the extension's memory.
    setHeld(false, [done = std::move(done)](bool) { done(true); });
}
