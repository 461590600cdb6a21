/*
 * Builds a SettingsView in each test and checks the banner row by its place, texts, note and
 * switch. State goes in through the Values given to the constructor or setValues, and a flip comes
 * out through onHideGuardedBannersChange, so no hold or bus takes part. The expected strings are
 * exact, so rewording the row means changing them here too.
 */
#include "views/BannerHoldSetting.h"
#include "views/SettingsSwitch.h"
#include "views/SettingsView.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QtTest>

using Form = BannerHold::Form;

class TestBannerHoldSetting : public QObject {
    Q_OBJECT

private slots:
    // Right after "Enable Velmora on launch", read by its title and hint like the others.
    void rowSitsAfterEnableOnLaunch() {
        SettingsView view({});
        auto* stack = qobject_cast<QVBoxLayout*>(view.layout());
        QVERIFY(stack);
        // The layout holds whole rows, not the switches in them, hence the parent. indexOf gives
        // -1 for a widget it lacks, so if both rows were missing, -1 would be compared with 0 and
        // still fail.
        const int onLaunch = stack->indexOf(view.enableGuardOnLaunchSwitch()->parentWidget());
        QCOMPARE(stack->indexOf(view.bannerHoldSetting()), onLaunch + 1);

        SwitchControl* s = view.bannerHoldSetting()->control();
        QCOMPARE(s->accessibleName(), QStringLiteral("Hide banners from guarded apps"));
        QCOMPARE(s->accessibleDescription(),
                 QStringLiteral("Holds back message banners from guarded apps while Guard is on"));
        QStringList texts;
        // The comparison is exact and ordered: another label anywhere under the switch's parent
        // would add a text and fail it.
        for (QLabel* l : s->parentWidget()->findChildren<QLabel*>())
            texts << l->text();
        QCOMPARE(texts, (QStringList{"Hide banners from guarded apps", "While Guard is on"}));
        QVERIFY(s->isOn());  // on unless the user turned it off
    }

    // The row says what this desktop can do, once it is known.
    void rowSaysWhatThisDesktopHas_data() {
        QTest::addColumn<int>("form");
        QTest::addColumn<int>("problem");
        QTest::addColumn<QString>("note");  // empty: no note
        const int none = int(BannerHold::Problem::None);
        QTest::newRow("not known yet") << int(Form::Unknown) << none << "";
        QTest::newRow("per app") << int(Form::PerApplication) << none << "Held back per app on this desktop";
        QTest::newRow("all banners") << int(Form::AllBanners) << none
                                     << "This desktop can only hold back all banners at once";
        QTest::newRow("none") << int(Form::Unavailable) << none << "Not available on this desktop";
        // The hold could not be taken, or did not last: said instead of what the desktop could do.
        QTest::newRow("not recorded") << int(Form::AllBanners) << int(BannerHold::Problem::NotRecorded)
                                      << "Banners are not held now: Velmora could not record what it changes";
        QTest::newRow("refused") << int(Form::AllBanners) << int(BannerHold::Problem::Refused)
                                 << "Banners are not held now: the notification server refused";
        QTest::newRow("lifted") << int(Form::AllBanners) << int(BannerHold::Problem::Lifted)
                                << "Banners are not held now: the hold was lifted outside Velmora";
    }
    void rowSaysWhatThisDesktopHas() {
        QFETCH(int, form);
        QFETCH(int, problem);
        QFETCH(QString, note);
        SettingsView::Values values;
        values.bannerHoldForm = Form(form);
        values.bannerHoldProblem = BannerHold::Problem(problem);
        SettingsView view(values);
        // A child widget counts as visible only once its window is shown; without this, each row
        // that expects a note would fail.
        view.show();
        QLabel* label = view.bannerHoldSetting()->formLabel();
        // Unknown with no problem expects a hidden label, while AllBanners with Refused expects
        // the refusal in place of the "all banners at once" note.
        QCOMPARE(label->isVisible(), !note.isEmpty());
        if (!note.isEmpty()) {
            QCOMPARE(label->text(), note);
            QCOMPARE(label->accessibleName(), note);
        }
    }

    // Flipping only reports; the switch moves with the values it is given.
    void flipReportsAndWaitsForTheValue() {
        SettingsView view({});
        QList<bool> reports;
        view.onHideGuardedBannersChange = [&reports](bool on) { reports << on; };
        view.show();
        SwitchControl* s = view.bannerHoldSetting()->control();
        QTest::mouseClick(s, Qt::LeftButton);
        // The switch starts on, so one click asks for false; comparing the whole list also catches
        // a second report.
        QCOMPARE(reports, QList<bool>{false});
        QVERIFY(s->isOn());
        SettingsView::Values values;
        values.hideGuardedBanners = false;
        view.setValues(values);
        QVERIFY(!s->isOn());
    }
};

// Widgets need the QApplication this macro creates; QTEST_GUILESS_MAIN would give only a
// QCoreApplication.
QTEST_MAIN(TestBannerHoldSetting)
#include "test_banner_hold_setting.moc"
