#include "FakeDefaultsSuite.h"
#include "GatedRecordFiles.h"
#include "files/DirectoryDefaultsSuite.h"
#include "notifications/HoldRecord.h"
#include "notifications/NotificationBannerHold.h"
#include "state/AppGroupStore.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>

#include <csignal>

// The real program against real notification daemons on the test's private X server and bus:
// a guarded application's banner stays off the screen while the Guard is on and is not lost,
// and the daemon is back in the user's own state after Velmora quits, and after it was killed
// and started again with the Guard off.
namespace {

const QString guardedApp = QStringLiteral("org.example.Chat");

// Blocks for at most five seconds. A failure or timeout comes back as an error message, not an
// exception, so a caller that cares must look at the reply's type.
QDBusMessage call(const QString& service, const QString& path, const QString& interface, const QString& method,
                  const QVariantList& args = {}) {
    QDBusMessage m = QDBusMessage::createMethodCall(service, path, interface, method);
    m.setArguments(args);
    return QDBusConnection::sessionBus().call(m, QDBus::Block, 5000);
}

// An error or an empty reply gives an invalid QVariant, which the callers read as false, 0 or "".
// state() then yields "paused=", which equals neither "paused=true" nor "paused=false".
QVariant firstValue(const QDBusMessage& reply) {
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    const QVariant v = reply.arguments().first();
    // Property getters answer with a D-Bus variant, which Qt delivers as a QDBusVariant. Without
    // unwrapping it, toBool() and toString() would not see the value inside.
    return v.canConvert<QDBusVariant>() ? v.value<QDBusVariant>().variant() : v;
}

// --- dunst, through its control interface ---
QVariant dunst(const QString& property) {
    return firstValue(call("org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                           "org.freedesktop.DBus.Properties", "Get", {"org.dunstproject.cmd0", property}));
}
void setDunstPaused(bool paused) {
    // Set takes its value as a variant, so the bool has to be wrapped; a bare bool would give the
    // call another signature.
    call("org.freedesktop.Notifications", "/org/freedesktop/Notifications", "org.freedesktop.DBus.Properties", "Set",
         {"org.dunstproject.cmd0", "paused", QVariant::fromValue(QDBusVariant(paused))});
}

// --- xfce4-notifyd's settings in xfconf ---
QString xfconf(const QString& property) {
    const QDBusMessage reply =
        call("org.xfce.Xfconf", "/org/xfce/Xfconf", "org.xfce.Xfconf", "GetProperty", {"xfce4-notifyd", property});
    if (reply.type() == QDBusMessage::ErrorMessage)
        return reply.errorName().endsWith("PropertyNotFound") ? QStringLiteral("unset") : reply.errorName();
    return firstValue(reply).toString();
}
void setXfconf(const QString& property, bool value) {
    call("org.xfce.Xfconf", "/org/xfce/Xfconf", "org.xfce.Xfconf", "SetProperty",
         {"xfce4-notifyd", property, QVariant::fromValue(QDBusVariant(value))});
}
QString xfceLog() {
    QFile log(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/xfce4/notifyd/log");
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}
bool xfcePopupShowing() {
    QProcess search;
    search.start("xdotool", {"search", "--onlyvisible", "--classname", "xfce4-notifyd"});
    search.waitForFinished(5000);
    return !search.readAllStandardOutput().trimmed().isEmpty();
}

QString xfceNotifyd() {
    // The daemon lives outside PATH, in a directory that depends on the distribution. An empty
    // result makes the test skip its row.
    for (const QString& p : {QStringLiteral("/usr/lib/x86_64-linux-gnu/xfce4/notifyd/xfce4-notifyd"),
                             QStringLiteral("/usr/lib/xfce4/notifyd/xfce4-notifyd")})
        if (QFile::exists(p))
            return p;
    return {};
}

void notifyFromTheGuardedApp(const QString& summary) {
    const QDBusMessage reply = call("org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                                    "org.freedesktop.Notifications", "Notify",
                                    {"Chat", 0u, "", summary, "a private message", QStringList(),
                                     QVariantMap{{"desktop-entry", "org.example.Chat"}}, -1});
    QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
}

void storeGuard(bool on) {
    const QString dir =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' + AppGroupStore::suiteName;
    AppGroupStore store(DirectoryDefaultsSuite::open(dir), std::make_unique<CountingNotifier>());
    SharedState r;
    r.guardEnabled = on;
    r.guardedBundleIDs = {guardedApp};
    store.save(r);
}

// --- the hold's record, as a crash, a full disk or another program left it ---
void writeRecord(const QByteArray& bytes) {
    const QString path = HoldRecord::defaultPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}
QByteArray recordBytes() {
    QFile file(HoldRecord::defaultPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// xfconfd gone without saving (it is started again by the bus when next asked), and its
// notifyd channel as a killed Velmora would have left it: do-not-disturb on.
void stopXfconf() {
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    if (bus->isServiceRegistered("org.xfce.Xfconf")) {
        const uint pid = bus->servicePid("org.xfce.Xfconf");
        QVERIFY(pid > 0);
        ::kill(pid_t(pid), SIGKILL);
        QTRY_VERIFY(!bus->isServiceRegistered("org.xfce.Xfconf"));
    }
}
void leaveXfceDoNotDisturbOn() {
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/xfce4/xfconf/xfce-perchannel-xml";
    QVERIFY(QDir().mkpath(folder));
    QFile channel(folder + "/xfce4-notifyd.xml");
    QVERIFY(channel.open(QIODevice::WriteOnly | QIODevice::Truncate));
    channel.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<channel name=\"xfce4-notifyd\" version=\"1.0\">\n"
                  "  <property name=\"do-not-disturb\" type=\"bool\" value=\"true\"/>\n</channel>\n");
}

}  // namespace

class TestBannerDaemons : public QObject {
    Q_OBJECT

    QProcess daemon_;
    // Set from the data row before anything else, because state() and held() choose the daemon to
    // ask by it.
    QString kind_;

    // The daemon's state as the user would see it in its settings.
    QString state() {
        if (kind_ == "dunst")
            return "paused=" + dunst("paused").toString();
        return "dnd=" + xfconf("/do-not-disturb");
    }
    // For xfce4-notifyd only "true" counts as held; "unset", "false" and an error name do not.
    bool held() { return kind_ == "dunst" ? dunst("paused").toBool() : xfconf("/do-not-disturb") == "true"; }

    void startProgram(QProcess& program) {
        // The program's output appears among the test's own, which helps when a run fails.
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QStringLiteral(VELMORA_PATH), {});
        QVERIFY(program.waitForStarted());
    }
    void quitProgram(QProcess& program) {
        // Sends SIGTERM, so the program gets to run its own shutdown, in which the daemon is put
        // back. SIGKILL further down allows none of that.
        program.terminate();
        QVERIFY(program.waitForFinished(15000));
    }

    void startDunst() {
        kind_ = QStringLiteral("dunst");
        daemon_.start("dunst", {});
        QVERIFY(daemon_.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(
            QDBusConnection::sessionBus().interface()->isServiceRegistered("org.freedesktop.Notifications"), 10000);
    }

private slots:
    void init() { QFile::remove(HoldRecord::defaultPath()); }
    void cleanup() {
        daemon_.kill();
        daemon_.waitForFinished();
    }

    // A record found at start that cannot be trusted: damaged (a full disk left it empty, a
    // kill cut it short) or not ours (planted by hand, written in another session). Nothing it
    // says is put in place; a pause it may stand for is lifted, and it goes. The hold works as
    // ever afterwards.
    void aRecordNotOursHoldsNothing_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("pausedBefore");  // as the run that left the record left dunst
        QTest::newRow("empty, dunst left paused") << QByteArray() << true;
        QTest::newRow("cut short, dunst left paused") << QByteArray("{\"holds\": [{\"kind\": \"dun") << true;
        QTest::newRow("planted by hand") << QByteArray("{\"kind\":\"dunst\",\"before\":true}") << false;
        QTest::newRow("planted in the current form, without a session")
            << QByteArray("{\"holds\": [{\"kind\": \"dunst\", \"before\": true}]}") << false;
        QTest::newRow("of another session")
            << QByteArray("{\"holds\": [{\"kind\": \"dunst\", \"before\": true, "
                          "\"session\": \"00000000000000000000000000000000\", \"server\": \":1.4\"}]}")
            << false;
    }
    void aRecordNotOursHoldsNothing() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, pausedBefore);
        startDunst();
        setDunstPaused(pausedBefore);
        writeRecord(bytes);
        NotificationBannerHold hold(QDBusConnection::sessionBus(), HoldRecord::defaultPath());
        QTRY_COMPARE(hold.form(), BannerHold::Form::AllBanners);
        QTRY_VERIFY(!QFile::exists(HoldRecord::defaultPath()));
        QTRY_COMPARE(dunst("paused").toBool(), false);

        hold.setHold(true, {guardedApp});
        QTRY_VERIFY(hold.isHeld());
        QVERIFY(dunst("paused").toBool());
        hold.setHold(false, {guardedApp});
        QTRY_VERIFY(!QFile::exists(HoldRecord::defaultPath()));
        QCOMPARE(dunst("paused").toBool(), false);
    }

    // A record of xfce4-notifyd's do-not-disturb, left by a killed run, while dunst runs now and
    // xfconf does not answer: dunst is held all the same, and the do-not-disturb is put back
    // once xfconf answers again.
    void aRestoreThatCannotReachItsServerWaits() {
        stopXfconf();
        leaveXfceDoNotDisturbOn();
        writeRecord("{\"holds\": [{\"kind\": \"xfce4-notifyd\", \"before\": {\"set\": false}, "
                    "\"session\": \"00000000000000000000000000000000\"}]}");
        // xfconf's name held by something that answers nothing it is asked.
        QDBusConnection blocker = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "xfconf-blocker");
        const auto unblock = qScopeGuard([] { QDBusConnection::disconnectFromBus("xfconf-blocker"); });
        QVERIFY(blocker.registerService("org.xfce.Xfconf"));
        startDunst();

        NotificationBannerHold hold(QDBusConnection::sessionBus(), HoldRecord::defaultPath());
        hold.setHold(true, {guardedApp});
        QTRY_VERIFY(hold.isHeld());
        QVERIFY(dunst("paused").toBool());
        QVERIFY(recordBytes().contains("xfce4-notifyd"));  // kept for later
        QVERIFY(recordBytes().contains("\"dunst\""));
        notifyFromTheGuardedApp("held while xfconf is away");
        QTRY_COMPARE(dunst("waitingLength").toUInt(), 1u);

        blocker.unregisterService("org.xfce.Xfconf");
        QTRY_VERIFY_WITH_TIMEOUT(!recordBytes().contains("xfce4-notifyd"), 10000);
        QCOMPARE(xfconf("/do-not-disturb"), QStringLiteral("unset"));
        QVERIFY(hold.isHeld());
        hold.setHold(false, {guardedApp});
        QTRY_VERIFY(!QFile::exists(HoldRecord::defaultPath()));
        QCOMPARE(dunst("paused").toBool(), false);
        QTRY_COMPARE(dunst("waitingLength").toUInt(), 0u);
        QCOMPARE(dunst("displayedLength").toUInt() + dunst("historyLength").toUInt(), 1u);  // shown now
    }

    // dunst's pause changed by someone else during the Guard. Lifted: taken again once; lifted
    // again, it is left to them and said. Paused by the user: kept when the Guard goes off.
    void aPauseChangedDuringTheGuard_data() {
        QTest::addColumn<QList<bool>>("changes");  // pauses set by another program, one by one
        QTest::addColumn<bool>("held");            // banners held afterwards, as the hold says
        QTest::addColumn<bool>("pausedAfter");     // once the Guard is off
        QTest::newRow("lifted: taken again") << QList<bool>{false} << true << false;
        QTest::newRow("lifted twice: left lifted, and said") << QList<bool>{false, false} << false << false;
        QTest::newRow("paused by the user: kept") << QList<bool>{true} << true << true;
        QTest::newRow("lifted twice, then paused by the user: kept") << QList<bool>{false, false, true} << true << true;
    }
    void aPauseChangedDuringTheGuard() {
        QFETCH(QList<bool>, changes);
        QFETCH(bool, held);
        QFETCH(bool, pausedAfter);
        startDunst();
        NotificationBannerHold hold(QDBusConnection::sessionBus(), HoldRecord::defaultPath());
        hold.setHold(true, {guardedApp});
        QTRY_VERIFY(hold.isHeld());
        int lifted = 0;
        uint sent = 0;
        for (const bool paused : changes) {
            setDunstPaused(paused);
            if (paused) {
                // The user's pause is what is put back.
                QTRY_VERIFY(recordBytes().contains("\"before\": true"));
                QTRY_VERIFY(hold.isHeld());
                QVERIFY(!hold.holdFailed());
            } else if (++lifted == 1) {
                QTRY_VERIFY(dunst("paused").toBool());  // taken again
                QTRY_VERIFY(hold.isHeld());
            } else {
                QTRY_VERIFY(hold.holdFailed());
                QVERIFY(!hold.isHeld());
                QCOMPARE(dunst("paused").toBool(), false);
            }
            notifyFromTheGuardedApp(
                QStringLiteral("sent during the Guard, %1").arg(++sent));  // unlike the others: not stacked
            if (hold.isHeld())
                QCOMPARE(dunst("displayedLength").toUInt(), 0u);
        }
        QCOMPARE(hold.isHeld(), held);
        QCOMPARE(hold.holdFailed(), !held);
        hold.setHold(false, {guardedApp});
        QTRY_VERIFY(!QFile::exists(HoldRecord::defaultPath()));
        QCOMPARE(dunst("paused").toBool(), pausedAfter);
        QVERIFY(!hold.holdFailed());
        // Every notification shown, waiting, or in the history: none lost.
        QTRY_COMPARE(dunst("displayedLength").toUInt() + dunst("waitingLength").toUInt()
                         + dunst("historyLength").toUInt(),
                     sent);
    }

    // The record reaches the disk slowly: dunst stays as it is while it is written, and is paused
    // only once it is there; a write that failed pauses nothing; the Guard going off (and on)
    // meanwhile ends in the last wish.
    void aSlowRecordComesBeforeThePause_data() {
        QTest::addColumn<bool>("written");
        QTest::addColumn<QList<bool>>("wishes");  // the Guard's, while the record is written
        QTest::addColumn<int>("writes");          // ended, once all is settled
        QTest::addColumn<bool>("paused");
        QTest::newRow("written") << true << QList<bool>{} << 1 << true;
        QTest::newRow("not written") << false << QList<bool>{} << 1 << false;
        QTest::newRow("the Guard off meanwhile") << true << QList<bool>{false} << 2 << false;
        QTest::newRow("the Guard off and on again meanwhile") << true << QList<bool>{false, true} << 1 << true;
    }
    void aSlowRecordComesBeforeThePause() {
        QFETCH(bool, written);
        QFETCH(QList<bool>, wishes);
        QFETCH(int, writes);
        QFETCH(bool, paused);
        startDunst();
        GatedRecordFiles disk(true);
        NotificationBannerHold hold(QDBusConnection::sessionBus(), HoldRecord::defaultPath(), disk.files());
        const auto letGo = qScopeGuard([&disk] { disk.openAll(); });
        QTRY_COMPARE(hold.form(), BannerHold::Form::AllBanners);
        hold.setHold(true, {guardedApp});
        QTRY_VERIFY(disk.saving());
        for (const bool on : wishes)
            hold.setHold(on, {guardedApp});
        QTest::qWait(200);  // the bus is served; nothing changes
        QCOMPARE(dunst("paused").toBool(), false);
        QVERIFY(!hold.isHeld());

        disk.openSaves(written);
        QTRY_COMPARE(disk.savesEnded(), writes);
        QTRY_COMPARE(hold.isHeld(), paused);
        QTest::qWait(100);
        QCOMPARE(dunst("paused").toBool(), paused);
        QCOMPARE(hold.holdFailed(), !written);
        QCOMPARE(recordBytes().contains("\"dunst\""), paused);
        QCOMPARE(disk.savesEnded(), writes);
        QVERIFY(!disk.ranOnTheGuiThread());
    }

    // The program ends while the record of a Guard on is still being written: the hold waits for
    // it, and what is on the disk then is the record of no hold; dunst was never paused.
    void theHoldEndsWhileItsRecordIsWritten() {
        startDunst();
        GatedRecordFiles disk(true);
        {
            NotificationBannerHold hold(QDBusConnection::sessionBus(), HoldRecord::defaultPath(), disk.files());
            const auto letGo = qScopeGuard([&disk] { disk.openAll(); });
            QTRY_COMPARE(hold.form(), BannerHold::Form::AllBanners);
            hold.setHold(true, {guardedApp});
            QTRY_VERIFY(disk.saving());
        }
        QCOMPARE(disk.savesEnded(), 2);
        QVERIFY(!QFile::exists(HoldRecord::defaultPath()));
        QCOMPARE(dunst("paused").toBool(), false);
    }

    // The hold's record cannot be written (a folder in its place): dunst is left as it is, and
    // the hold says it failed until the wish changes.
    void aRecordThatCannotBeWrittenMeansNoHold() {
        kind_ = QStringLiteral("dunst");
        const QString record = HoldRecord::defaultPath();
        QFile::remove(record);
        QVERIFY(QDir().mkpath(record));
        daemon_.start("dunst", {});
        QVERIFY(daemon_.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(
            QDBusConnection::sessionBus().interface()->isServiceRegistered("org.freedesktop.Notifications"), 10000);
        {
            NotificationBannerHold hold(QDBusConnection::sessionBus(), record);
            int told = 0;
            QObject::connect(&hold, &BannerHold::formChanged, [&told] { ++told; });
            QTRY_COMPARE(hold.form(), BannerHold::Form::AllBanners);
            hold.setHold(true, {guardedApp});
            QTRY_VERIFY(hold.holdFailed());
            QVERIFY(told > 0);
            QVERIFY(!hold.isHeld());
            QCOMPARE(dunst("paused").toBool(), false);
            hold.setHold(false, {guardedApp});
            QVERIFY(!hold.holdFailed());
        }
        QVERIFY(QDir().rmdir(record));
    }

    void bannerIsHeldAndTheDaemonPutBack_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("heldByTheUser");  // the user's own pause or do-not-disturb, before
        QTest::newRow("dunst") << "dunst" << false;
        QTest::newRow("dunst paused by the user") << "dunst" << true;
        QTest::newRow("xfce4-notifyd") << "xfce4-notifyd" << false;
        QTest::newRow("xfce4-notifyd in do-not-disturb") << "xfce4-notifyd" << true;
    }
    void bannerIsHeldAndTheDaemonPutBack() {
        QFETCH(QString, kind);
        QFETCH(bool, heldByTheUser);
        kind_ = kind;
        const QString record = HoldRecord::defaultPath();
        QFile::remove(record);
        QFile::remove(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/xfce4/notifyd/log");

        // The daemon, as the user has it.
        if (kind == "dunst") {
            daemon_.start("dunst", {});
        } else {
            if (xfceNotifyd().isEmpty())
                QSKIP("xfce4-notifyd is not installed (scripts/install-deps.sh test)");
            daemon_.start(xfceNotifyd(), {});
        }
        QVERIFY(daemon_.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(
            QDBusConnection::sessionBus().interface()->isServiceRegistered("org.freedesktop.Notifications"), 10000);
        if (kind == "xfce4-notifyd") {
            call("org.xfce.Xfconf", "/org/xfce/Xfconf", "org.xfce.Xfconf", "ResetProperty",
                 {"xfce4-notifyd", "/", true});
            setXfconf("/notification-log", true);  // its history, where held notifications go
            if (heldByTheUser)
                setXfconf("/do-not-disturb", true);
        } else if (heldByTheUser) {
            setDunstPaused(true);
        }
        const QString before = state();

        // Guard on: the hold is recorded, then in place; the guarded app's banner waits.
        storeGuard(true);
        QProcess program;
        startProgram(program);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record) && held(), 20000);
        notifyFromTheGuardedApp("held while guarded");
        if (kind == "dunst") {
            QTRY_VERIFY(dunst("waitingLength").toUInt() >= 1);  // queued, not lost
            QCOMPARE(dunst("displayedLength").toUInt(), 0u);
        } else {
            QTRY_VERIFY(xfceLog().contains("summary=held while guarded"));  // in its history
            QVERIFY(!xfcePopupShowing());
        }

        // Quitting puts the daemon back.
        quitProgram(program);

        QTRY_COMPARE(state(), before);
        QVERIFY(!QFile::exists(record));
        if (!heldByTheUser) {
            if (kind == "dunst") {
                // The held banner shows now (beside any the program itself sent as it quit).
                QTRY_VERIFY(dunst("waitingLength").toUInt() == 0 && dunst("displayedLength").toUInt() >= 1);
            } else {
                notifyFromTheGuardedApp("shown once the Guard is gone");
                QTRY_VERIFY(xfcePopupShowing());
            }
        }

        // Killed while holding: the hold stays until the next start, which puts it back.
        QProcess killed;
        startProgram(killed);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record) && held(), 20000);
        ::kill(pid_t(killed.processId()), SIGKILL);
        QVERIFY(killed.waitForFinished());
        QVERIFY(held());
        storeGuard(false);
        QProcess next;
        startProgram(next);
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(record), 20000);
        QTRY_COMPARE(state(), before);
        quitProgram(next);
        QCOMPARE(state(), before);
    }
};

QTEST_GUILESS_MAIN(TestBannerDaemons)
#include "test_banner_daemons.moc"
