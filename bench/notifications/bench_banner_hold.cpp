// A burst of notifications from a guarded application sent the moment the hold is asked for:
// how many banners slipped through before the hold took, and how long the hold took to be in
// place (from asking to the daemon's confirmation). Needs a running dunst (counted through its
// control interface) or xfce4-notifyd (hold time only) on the session bus; see run.sh.
//   bench_banner_hold <rounds> [burst]
#include "notifications/HoldRecord.h"
#include "notifications/NotificationBannerHold.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

QDBusMessage notificationsCall(const QString& interface, const QString& method, const QVariantList& args) {
    QDBusMessage m = QDBusMessage::createMethodCall("org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                                                    interface, method);
    m.setArguments(args);
    return m;
}

uint dunstCount(const QString& property) {
    const QDBusMessage reply = QDBusConnection::sessionBus().call(
        notificationsCall("org.freedesktop.DBus.Properties", "Get", {"org.dunstproject.cmd0", property}));
    return reply.type() == QDBusMessage::ReplyMessage
               ? reply.arguments().value(0).value<QDBusVariant>().variant().toUInt()
               : 0;
}

void pause(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

bool waitFor(const std::function<bool()>& condition, int ms = 10000) {
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    const int burst = argc > 2 ? std::max(1, atoi(argv[2])) : 100;
    QTemporaryDir dir;
    // The burst comes from another connection, as from another application.
    QDBusConnection sender = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "guarded-app");

    NotificationBannerHold hold(QDBusConnection::sessionBus(), dir.filePath("banner-hold.json"));
    if (!waitFor([&] { return hold.form() != BannerHold::Form::Unknown; })
        || hold.form() == BannerHold::Form::Unavailable) {
        std::fprintf(stderr, "no notification server that Velmora can hold\n");
        return 1;
    }
    const QDBusMessage info = QDBusConnection::sessionBus().call(
        notificationsCall("org.freedesktop.Notifications", "GetServerInformation", {}));
    const QString server = info.arguments().value(0).toString();
    const bool dunst = server == "dunst";
    pause(200);  // the hold has read the daemon's current value

    std::vector<double> holdMs;
    int slippedTotal = 0, slippedWorst = 0, lost = 0, refused = 0;
    for (int round = 0; round < rounds; ++round) {
        // Alone: from asking to the daemon's confirmation.
        QElapsedTimer t;
        t.start();
        hold.setHold(true, {"org.example.Chat"});
        waitFor([&] { return hold.isHeld(); });
        holdMs.push_back(double(t.nsecsElapsed()) / 1e6);
        hold.setHold(false, {});
        waitFor([&] { return !hold.isHeld(); });
        pause(50);

        // With the burst sent right behind the request.
        const uint shownBefore = dunst ? dunstCount("displayedLength") + dunstCount("historyLength") : 0;
        hold.setHold(true, {"org.example.Chat"});
        std::vector<QDBusPendingCall> calls;
        for (int i = 0; i < burst; ++i)
            calls.push_back(sender.asyncCall(
                notificationsCall("org.freedesktop.Notifications", "Notify",
                                  {"Chat", 0u, "", QString("message %1").arg(i), "private", QStringList(),
                                   QVariantMap{{"desktop-entry", "org.example.Chat"}}, 10000})));
        waitFor([&] { return hold.isHeld(); });
        for (QDBusPendingCall& c : calls) {
            c.waitForFinished();
            if (c.isError()) {
                ++refused;
                if (refused == 1)
                    std::fprintf(stderr, "a notification was refused: %s\n", qPrintable(c.error().name()));
            }
        }

        if (dunst) {
            pause(50);  // dunst moves notifications on screen in its own loop
            const int slipped = int(dunstCount("displayedLength") + dunstCount("historyLength") - shownBefore);
            slippedTotal += slipped;
            slippedWorst = std::max(slippedWorst, slipped);
            lost += std::max(0, burst - int(dunstCount("waitingLength")) - slipped);
        }
        // Into the history before the hold ends, so that a hundred banners are not drawn at once.
        if (dunst) {
            QDBusConnection::sessionBus().call(notificationsCall("org.dunstproject.cmd0", "NotificationCloseAll", {}));
            waitFor([] { return dunstCount("waitingLength") + dunstCount("displayedLength") == 0; });
        }
        hold.setHold(false, {});
        waitFor([&] { return !hold.isHeld(); });
        pause(100);
    }
    std::printf("server %s, %d rounds of %d notifications\n", qPrintable(server), rounds, burst);
    std::printf("hold in place, asked alone: median %.2f ms, p90 %.2f ms, max %.2f ms\n", percentile(holdMs, 0.5),
                percentile(holdMs, 0.9), percentile(holdMs, 1.0));
    if (dunst)
        std::printf("banners slipped through: %d of %d (worst round %d); notifications lost: %d\n", slippedTotal,
                    rounds * burst, slippedWorst, lost);
    std::printf("notifications the server refused: %d\n", refused);
    return 0;
}
