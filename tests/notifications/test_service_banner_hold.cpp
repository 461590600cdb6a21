#include "FakeBannerHold.h"
#include "service/ServiceFixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using Call = FakeBannerHold::Call;

class TestServiceBannerHold : public QObject {
    Q_OBJECT

private slots:
    // The hold follows the Guard, the guarded list and the setting, from the start on.
    void holdFollowsGuardListAndSetting() {
        SharedState stored;
        stored.guardEnabled = true;
        stored.guardedBundleIDs = {"org.example.Chat"};
        ServiceFixture f(stored);
        FakeBannerHold hold;
        // Attached before start(), so the hold can follow the stored state from the first moment.
        f.service->setBannerHold(&hold);
        f.service->start();
        QCOMPARE(hold.last(), (Call{true, {"org.example.Chat"}}));

        f.service->addGuardedBundleID("org.example.Mail");
        QCOMPARE(hold.last(), (Call{true, {"org.example.Chat", "org.example.Mail"}}));

        f.service->setHideGuardedBanners(false);
        // Compares only the switch, leaving open which list goes with a hold that is off.
        QCOMPARE(hold.last().on, false);
        f.service->setHideGuardedBanners(true);
        QCOMPARE(hold.last().on, true);

        f.service->setGuardEnabled(false);
        QCOMPARE(hold.last().on, false);
        f.service->setGuardEnabled(true);
        QCOMPARE(hold.last().on, true);
    }

    // The setting has its own key beside the shared record, which keeps exactly seven members.
    void settingIsStoredBesideTheRecord_data() {
        QTest::addColumn<QByteArray>("storedValue");  // empty: nothing stored
        QTest::addColumn<bool>("expected");
        QTest::newRow("never set: on") << QByteArray() << true;
        QTest::newRow("stored off") << QByteArray("false") << false;
        QTest::newRow("stored on") << QByteArray("true") << true;
    }
    void settingIsStoredBesideTheRecord() {
        QFETCH(QByteArray, storedValue);
        QFETCH(bool, expected);
        ServiceFixture f;
        // Has to be in the suite before start(), as the value is expected to be known right after
        // it. Nothing is inserted for the empty row, which tests the default.
        if (!storedValue.isEmpty())
            f.suite->values.insert(AppGroupStore::hideGuardedBannersKey, storedValue);
        f.service->start();
        QCOMPARE(f.service->hideGuardedBanners(), expected);

        // Sets the opposite of what was read, so the stored text can't be a leftover: a row stored
        // as "false" must end as "true".
        f.service->setHideGuardedBanners(!expected);
        QCOMPARE(f.suite->values.value(AppGroupStore::hideGuardedBannersKey), expected ? "false" : "true");
        const QJsonObject record = QJsonDocument::fromJson(f.suite->values.value(AppGroupStore::stateKey)).object();
        // A missing or unreadable record would parse to an empty object and fail here with size 0.
        QCOMPARE(record.size(), 7);
        QVERIFY(!record.contains(AppGroupStore::hideGuardedBannersKey));
    }

    // What the desktop allows reaches the settings row as the server answers.
    void formChangesAreAnnounced() {
        ServiceFixture f;
        QCOMPARE(f.service->bannerHoldForm(), BannerHold::Form::Unavailable);  // no hold at all
        FakeBannerHold hold;
        hold.currentForm = BannerHold::Form::Unknown;
        f.service->setBannerHold(&hold);
        QSignalSpy spy(f.service.get(), &VelmoraService::bannerHoldFormChanged);
        hold.changeForm(BannerHold::Form::AllBanners);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(f.service->bannerHoldForm(), BannerHold::Form::AllBanners);
        f.service.reset();
        // A hold living longer calls no dead service: nothing listens any more.
        QVERIFY(!QObject::disconnect(&hold, &BannerHold::formChanged, nullptr, nullptr));
        hold.changeForm(BannerHold::Form::PerApplication);
    }
};

QTEST_GUILESS_MAIN(TestServiceBannerHold)
#include "test_service_banner_hold.moc"
