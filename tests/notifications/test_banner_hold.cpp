#include "GatedRecordFiles.h"
#include "StandInServer.h"
#include "notifications/HoldRecord.h"
#include "notifications/NotificationBannerHold.h"

#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using Form = BannerHold::Form;

// The hold against stand-in servers on the test's private bus, each on a connection of its own.
class TestBannerHold : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString recordPath() const { return dir_.filePath(QStringLiteral("state/banner-hold.json")); }

private slots:
    void init() { QFile::remove(recordPath()); }

    void serverKinds_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("vendor");
        QTest::addColumn<QString>("kind");
        QTest::newRow("dunst") << "dunst"
                               << "knopwob"
                               << "dunst";
        QTest::newRow("xfce4-notifyd") << "Xfce Notify Daemon"
                                       << "Xfce"
                                       << "xfce4-notifyd";
        QTest::newRow("Plasma") << "Plasma"
                                << "KDE"
                                << "plasma";
        QTest::newRow("a Plasma not from KDE") << "Plasma"
                                               << "Someone"
                                               << "";
        QTest::newRow("GNOME Shell: its extension") << "gnome-shell"
                                                    << "GNOME"
                                                    << "gnome-shell";
        QTest::newRow("mako") << "mako"
                              << "emersion"
                              << "";
    }
    void serverKinds() {
        QFETCH(QString, name);
        QFETCH(QString, vendor);
        QFETCH(QString, kind);
        QCOMPARE(daemonSwitchKind(name, vendor), kind);
    }

    // The form follows whichever server holds the name, and none.
    void formFollowsTheServer() {
        NotificationBannerHold hold(QDBusConnection::sessionBus(), recordPath());
        QTRY_COMPARE(hold.form(), Form::Unavailable);
        {
            StandInServer plasma(QStringLiteral("Plasma"), QStringLiteral("KDE"));
            QVERIFY(plasma.start());
            QTRY_COMPARE(hold.form(), Form::AllBanners);
        }
        QTRY_COMPARE(hold.form(), Form::Unavailable);
        StandInServer other(QStringLiteral("notification-daemon"), QStringLiteral("GNOME"));
        QVERIFY(other.start());
        QTest::qWait(100);  // the answer to the new owner comes back; nothing changes
        QCOMPARE(hold.form(), Form::Unavailable);
    }

    // Plasma: one inhibition while the Guard holds, none after; nothing is recorded, since the
    // server lifts it by itself should we end. Quick flips end in the last wish, held once.
    void plasmaInhibitsWhileHeld() {
        StandInServer plasma(QStringLiteral("Plasma"), QStringLiteral("KDE"));
        QVERIFY(plasma.start());
        NotificationBannerHold hold(QDBusConnection::sessionBus(), recordPath());
        QTRY_COMPARE(hold.form(), Form::AllBanners);

        hold.setHold(true, {});  // nothing guarded: nothing to hold
        QTest::qWait(50);
        QCOMPARE(plasma.inhibitions(), 0);

        hold.setHold(true, {"org.example.Chat"});
        QTRY_VERIFY(hold.isHeld());
        QCOMPARE(plasma.inhibitions(), 1);
        QVERIFY(!QFile::exists(recordPath()));

        hold.setHold(false, {"org.example.Chat"});
        QTRY_COMPARE(plasma.inhibitions(), 0);
        QTRY_VERIFY(!hold.isHeld());  // the server counts the call before its answer reaches us

        hold.setHold(true, {"org.example.Chat"});
        hold.setHold(false, {"org.example.Chat"});
        hold.setHold(true, {"org.example.Chat"});
        QTRY_VERIFY(hold.isHeld());
        QTest::qWait(50);
        QCOMPARE(plasma.inhibitions(), 1);
    }

    // Ending the hold (the program quitting) lifts the inhibition at once.
    void plasmaInhibitionEndsWithUs() {
        StandInServer plasma(QStringLiteral("Plasma"), QStringLiteral("KDE"));
        QVERIFY(plasma.start());
        auto hold = std::make_unique<NotificationBannerHold>(QDBusConnection::sessionBus(), recordPath());
        hold->setHold(true, {"org.example.Chat"});
        QTRY_VERIFY(hold->isHeld());
        QCOMPARE(plasma.inhibitions(), 1);
        hold.reset();
        QTRY_COMPARE(plasma.inhibitions(), 0);
    }

    // A record a killed run left for a pause that lived in its daemon: with that daemon gone, the
    // pause went too, and the record goes without a word to anyone.
    void recordOfAGoneDaemonIsDropped() {
        QVERIFY(HoldRecord::save(recordPath(),
                                 {{QStringLiteral("dunst"), false, QStringLiteral("0123"), QStringLiteral(":1.4")}}));
        StandInServer plasma(QStringLiteral("Plasma"), QStringLiteral("KDE"));
        QVERIFY(plasma.start());
        NotificationBannerHold hold(QDBusConnection::sessionBus(), recordPath());
        QTRY_VERIFY(!QFile::exists(recordPath()));
        QCOMPARE(plasma.inhibitions(), 0);
    }

    // The record on a disk that answers slowly: the constructor returns and the bus is served
    // while it is read, and while it is written; what it holds is decided on only once read.
    void theRecordIsReadAndWrittenOffTheGuiThread() {
        QVERIFY(HoldRecord::save(recordPath(),
                                 {{QStringLiteral("dunst"), false, QStringLiteral("0123"), QStringLiteral(":1.4")}}));
        StandInServer plasma(QStringLiteral("Plasma"), QStringLiteral("KDE"));
        QVERIFY(plasma.start());
        GatedRecordFiles disk;
        NotificationBannerHold hold(QDBusConnection::sessionBus(), recordPath(), disk.files());
        const auto letGo = qScopeGuard([&disk] { disk.openAll(); });
        QTRY_VERIFY(disk.loading());
        QTRY_COMPARE(hold.form(), Form::AllBanners);
        hold.setHold(true, {"org.example.Chat"});
        QTest::qWait(50);
        QVERIFY(!hold.isHeld());  // nothing is decided before the record is read

        // The record of a dunst that is gone is dropped, by a write that waits.
        disk.openLoads();
        QTRY_VERIFY(disk.saving());
        QVERIFY(QFile::exists(recordPath()));
        QTRY_VERIFY(hold.isHeld());  // an inhibition needs no record
        QCOMPARE(plasma.inhibitions(), 1);
        disk.openSaves();
        QTRY_VERIFY(!QFile::exists(recordPath()));
        QVERIFY(!disk.ranOnTheGuiThread());
    }

    void damagedRecordIsDropped() {
        QDir().mkpath(QFileInfo(recordPath()).absolutePath());
        QFile file(recordPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{\"kind\": \"something-else\", \"before\": 1}");
        file.close();
        NotificationBannerHold hold(QDBusConnection::sessionBus(), recordPath());
        QTRY_VERIFY(!QFile::exists(recordPath()));  // read on the hold's worker
    }
};

QTEST_GUILESS_MAIN(TestBannerHold)
#include "test_banner_hold.moc"
