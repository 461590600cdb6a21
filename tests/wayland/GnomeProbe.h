#pragma once

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QTest>
#include <QMultiMap>

// Reads and drives GNOME Shell's windows from the test's side, through a probe extension of the
// tests (gnome-probe): the shell offers no other way to read another client's window state.
class GnomeProbe {
public:
    // Enables the extension and waits until it runs: GNOME 45 and later load and enable a
    // module extension after EnableExtension has answered.
    static bool enable(const QString& uuid) {
        const QDBusMessage reply =
            QDBusConnection::sessionBus().call(extensions(QStringLiteral("EnableExtension"), uuid));
        if (reply.type() != QDBusMessage::ReplyMessage || !reply.arguments().value(0).toBool())
            return false;
        QElapsedTimer waited;
        waited.start();
        while (state(uuid) != 1) {  // 1: enabled (GNOME 46 and later call it active)
            if (waited.elapsed() > 10000)
                return false;
            QTest::qWait(50);
        }
        return true;
    }
    // The shell's number for the extension's state; 0 when it does not know it.
    static int state(const QString& uuid) {
        const QDBusMessage reply =
            QDBusConnection::sessionBus().call(extensions(QStringLiteral("GetExtensionInfo"), uuid));
        if (reply.type() != QDBusMessage::ReplyMessage)
            return 0;
        QVariantMap info;
        reply.arguments().value(0).value<QDBusArgument>() >> info;
        return qRound(info.value(QStringLiteral("state")).toDouble());
    }
    QMultiMap<QString, bool> windows() {
        QMultiMap<QString, bool> result;
        const QDBusMessage reply = QDBusConnection::sessionBus().call(call(QStringLiteral("Windows")));
        if (reply.type() != QDBusMessage::ReplyMessage)
            return result;
        const QDBusArgument list = reply.arguments().value(0).value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            QString appId;
            bool minimized = false;
            list.beginStructure();
            list >> appId >> minimized;
            list.endStructure();
            result.insert(appId, minimized);
        }
        list.endArray();
        return result;
    }
    bool allHidden(const QString& appId, int atLeast = 1) {
        const QList<bool> states = windows().values(appId);
        return states.size() >= atLeast && !states.contains(false);
    }
    bool noneHidden(const QString& appId) {
        const QList<bool> states = windows().values(appId);
        return !states.isEmpty() && !states.contains(true);
    }
    QList<bool> activate(const QString& appId) {
        QDBusMessage m = call(QStringLiteral("Activate"));
        m << appId;
        return boolList(QDBusConnection::sessionBus().call(m).arguments().value(0));
    }
    static QList<bool> boolList(const QVariant& answer) {
        QList<bool> states;
        if (answer.canConvert<QDBusArgument>()) {
            const QDBusArgument list = answer.value<QDBusArgument>();
            list.beginArray();
            while (!list.atEnd()) {
                bool minimized = false;
                list >> minimized;
                states.append(minimized);
            }
            list.endArray();
        } else {
            for (const QVariant& v : answer.toList())
                states.append(v.toBool());
        }
        return states;
    }
    void bringBack(const QString& appId) { activate(appId); }

    // A share started by the shell's remote-access controller; the minimised state of each of
    // appId's windows in the same turn.
    QList<bool> startShare(const QString& appId) {
        QDBusMessage m = call(QStringLiteral("StartShare"));
        m << appId;
        return boolList(QDBusConnection::sessionBus().call(m).arguments().value(0));
    }
    // Every share startShare began ends.
    bool stopShares() {
        return QDBusConnection::sessionBus().call(call(QStringLiteral("StopShares"))).type()
               == QDBusMessage::ReplyMessage;
    }

    // Minimises every window of appId, as a user does.
    void minimise(const QString& appId) {
        QDBusMessage m = call(QStringLiteral("Minimise"));
        m << appId;
        QDBusConnection::sessionBus().call(m);
    }
    // How many previews of appId's windows the open overview shows.
    int previews(const QString& appId) {
        QDBusMessage m = call(QStringLiteral("Previews"));
        m << appId;
        const QDBusMessage reply = QDBusConnection::sessionBus().call(m);
        return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments().value(0).toInt() : -1;
    }
    // The windows appId's application menu lists (as the dash's right-click menu, built once
    // and kept): action "make" builds it, "open" opens it, "close" drops it. -1: no menu.
    int menuWindows(const QString& appId, const QString& action) {
        QDBusMessage m = call(QStringLiteral("Menu"));
        m << appId << action;
        const QDBusMessage reply = QDBusConnection::sessionBus().call(m);
        return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments().value(0).toInt() : -1;
    }
    // Opens or closes the overview.
    bool showOverview(bool shown) {
        QDBusMessage m = call(QStringLiteral("Overview"));
        m << shown;
        return QDBusConnection::sessionBus().call(m).type() == QDBusMessage::ReplyMessage;
    }
    // Opens a switcher as its key binding does ("switch-applications": Alt+Tab,
    // "switch-windows": previews of the windows), or closes it ("").
    bool showSwitcher(const QString& binding) {
        QDBusMessage m = call(QStringLiteral("Switcher"));
        m << binding;
        return QDBusConnection::sessionBus().call(m).type() == QDBusMessage::ReplyMessage;
    }

    struct Listed {
        bool overview = false;
        bool switcher = false;
        friend bool operator==(const Listed&, const Listed&) = default;
    };
    // Where the shell would list each window, by app id.
    QMultiMap<QString, Listed> lists() {
        QMultiMap<QString, Listed> result;
        const QDBusMessage reply = QDBusConnection::sessionBus().call(call(QStringLiteral("Lists")));
        const QDBusArgument list = reply.arguments().value(0).value<QDBusArgument>();
        if (reply.type() != QDBusMessage::ReplyMessage)
            return result;
        list.beginArray();
        while (!list.atEnd()) {
            QString appId;
            Listed listed;
            list.beginStructure();
            list >> appId >> listed.overview >> listed.switcher;
            list.endStructure();
            result.insert(appId, listed);
        }
        list.endArray();
        return result;
    }
    // The shell functions some extension has replaced since the probe started.
    QStringList replaced() {
        const QDBusMessage reply = QDBusConnection::sessionBus().call(call(QStringLiteral("Replaced")));
        return reply.arguments().value(0).toStringList();
    }
    static bool disable(const QString& uuid) {
        const QDBusMessage reply =
            QDBusConnection::sessionBus().call(extensions(QStringLiteral("DisableExtension"), uuid));
        return reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toBool();
    }

private:
    // A call of the shell's extensions interface about one extension.
    static QDBusMessage extensions(const QString& method, const QString& uuid) {
        QDBusMessage m =
            QDBusMessage::createMethodCall(QStringLiteral("org.gnome.Shell"), QStringLiteral("/org/gnome/Shell"),
                                           QStringLiteral("org.gnome.Shell.Extensions"), method);
        m << uuid;
        return m;
    }
    static QDBusMessage call(const QString& method) {
        return QDBusMessage::createMethodCall(QStringLiteral("org.gnome.Shell"),
                                              QStringLiteral("/org/example/VelmoraProbe"),
                                              QStringLiteral("org.example.VelmoraProbe"), method);
    }
};
