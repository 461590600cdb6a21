// A real headless GNOME Shell (43, 48, 50) with Velmora's extension: while the Guard holds, a guarded
// application's notification gives no banner and stays in the message list; another
// application's gives one; once the hold ends a guarded one gives a banner again.
#include "gnome/GnomeShellWorkspace.h"
#include "notifications/NotificationBannerHold.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString chat = QStringLiteral("org.example.Chat");
const QString other = QStringLiteral("org.example.Other");

QDBusMessage shellCall(const QString& path, const QString& interface, const QString& method,
                       const QVariantList& args = {}) {
    QDBusMessage m = QDBusMessage::createMethodCall("org.gnome.Shell", path, interface, method);
    m.setArguments(args);
    return QDBusConnection::sessionBus().call(m, QDBus::Block, 5000);
}
// Nothing for an error: its message would read as true. (GNOME 45 and later enable an extension
// after EnableExtension has answered, so the probe may not be there yet.)
QVariant probe(const QString& method, const QVariantList& args = {}) {
    const QDBusMessage reply =
        shellCall("/org/example/VelmoraBannerProbe", "org.example.VelmoraBannerProbe", method, args);
    return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments().value(0) : QVariant();
}
bool enableExtension(const QString& uuid) {
    return shellCall("/org/gnome/Shell", "org.gnome.Shell.Extensions", "EnableExtension", {uuid})
        .arguments()
        .value(0)
        .toBool();
}

void notify(const QString& app, const QString& title) {
    QDBusMessage m = QDBusMessage::createMethodCall("org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                                                    "org.freedesktop.Notifications", "Notify");
    m.setArguments({app, 0u, "", title, "body", QStringList(), QVariantMap{{"desktop-entry", app}}, -1});
    const QDBusMessage reply = QDBusConnection::sessionBus().call(m);
    QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
}

void writeEntry(const QString& id) {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/applications";
    QDir().mkpath(dir);
    QFile f(dir + '/' + id + ".desktop");
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[Desktop Entry]\nType=Application\nName=" + id.toUtf8() + "\nExec=true\n");
}

}  // namespace

class TestGnomeBanners : public QObject {
    Q_OBJECT
private slots:
    void guardedBannersAreHeldPerApplication() {
        writeEntry(chat);
        writeEntry(other);
        QVERIFY(enableExtension("velmora-banner-probe@example.org"));
        QVERIFY(enableExtension(GnomeShellWorkspace::extensionUuid));
        QTRY_VERIFY_WITH_TIMEOUT(probe("AppKnown", {chat}).toBool() && probe("AppKnown", {other}).toBool(), 20000);

        const QList<DesktopAppInfo> apps = {{chat, {}, "chat", true, {}}, {other, {}, "other", true, {}}};
        auto workspace = GnomeShellWorkspace::connect(QDBusConnection::sessionBus(), [apps] { return apps; });
        QVERIFY(workspace);
        QTRY_VERIFY(workspace->canHideWindows());
        workspace->setGuardPolicy(GuardPolicy(true, {chat}));

        QTemporaryDir dir;
        NotificationBannerHold hold(QDBusConnection::sessionBus(), dir.filePath("banner-hold.json"));
        QTRY_COMPARE(hold.form(), BannerHold::Form::PerApplication);
        hold.setHold(true, {chat});
        QTRY_VERIFY(hold.isHeld());

        // The shell's own banners first (a test run as root is told so): out of the way.
        const auto noBanner = [] {
            probe("Dismiss");
            return probe("Banner").toString().isEmpty();
        };
        QTRY_VERIFY(noBanner());

        // Guarded: in the list, no banner (the shell decides in the same turn it lists it), and
        // none later either (checked below, from what the tray showed).
        notify(chat, "held while guarded");
        QTRY_VERIFY(probe("Listed", {"held while guarded"}).toBool());
        QCOMPARE(probe("Banner").toString(), QString());

        // Not guarded: a banner as ever.
        notify(other, "another app");
        QTRY_COMPARE(probe("Banner").toString(), QStringLiteral("another app"));
        QTRY_VERIFY(noBanner());
        const QStringList shown = probe("Shown").toStringList();
        QVERIFY2(shown.contains("another app"), qPrintable(shown.join(", ")));
        QVERIFY2(!shown.contains("held while guarded"), qPrintable(shown.join(", ")));

        // The hold ends: a guarded one shows again.
        hold.setHold(false, {chat});
        QTRY_VERIFY(!hold.isHeld());
        notify(chat, "shown after the Guard");
        QTRY_COMPARE(probe("Banner").toString(), QStringLiteral("shown after the Guard"));
        QVERIFY(probe("Listed", {"held while guarded"}).toBool());
        workspace->release();
    }
};

QTEST_GUILESS_MAIN(TestGnomeBanners)
#include "test_gnome_banners.moc"
