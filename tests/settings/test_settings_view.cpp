/*
 * Checks the settings panel and its gear button as bare widgets, with no service behind them.
 * Values enter through the constructor or setValues(), and requests leave through callbacks that
 * Reports turns into lines of text. That keeps two questions apart: what a press asked for, and
 * what the switch shows afterwards. Looks are checked through widget geometry and by rendering
 * into an image.
 */
#include "support/SupportConfig.h"
#include "theme/Theme.h"
#include "views/SettingsMenuButton.h"
#include "views/SettingsSwitch.h"
#include "views/SettingsView.h"

#include <QApplication>
#include <QLabel>
#include <QtTest>

namespace {

// Unscoped, and cast to int in the tables, so the column needs no metatype of its own.
enum Which { OnLaunch, AtLogin, QuitProtection };

// The default branch takes QuitProtection and every other number, so a new enumerator needs its
// own case or it silently tests the quit switch.
SwitchControl* switchOf(const SettingsView& v, int which) {
    switch (which) {
    case OnLaunch:
        return v.enableGuardOnLaunchSwitch();
    case AtLogin:
        return v.launchAtLoginSwitch();
    default:
        return v.appQuitProtectionSwitch();
    }
}

// What the panel reported, in order, as "<callback> <value>".
struct Reports {
    QStringList log;
    // The callbacks capture this object's address, so it must stay alive and in place for as long
    // as the view can be pressed. Attach before the first press, or that press is not logged.
    void attach(SettingsView& v) {
        // A bool prints as 1 or 0, so switching on logs "onLaunch 1".
        v.onEnableGuardOnLaunchChange = [this](bool b) { log << QStringLiteral("onLaunch %1").arg(b); };
        v.onLaunchAtLoginChange = [this](bool b) { log << QStringLiteral("atLogin %1").arg(b); };
        v.onAppQuitProtectionChange = [this](bool b) { log << QStringLiteral("quitProtection %1").arg(b); };
        v.onShowOneTimeTip = [this] { log << QStringLiteral("oneTimeTip"); };
        v.openURL = [this](const QUrl& u) { log << QStringLiteral("open ") + u.toString(); };
    }
};

// The widget's own drawing, without a window background behind it.
QColor pixel(QWidget& w, QPoint p) {
    QImage image(w.size(), QImage::Format_ARGB32);
    // A new QImage holds uninitialised memory; the fill makes every pixel the widget leaves alone
    // read as alpha 0.
    image.fill(Qt::transparent);
    // The default flags also draw the window background, which would cover the transparent fill.
    // With DrawChildren alone, only what the widget paints itself is left.
    w.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image.pixelColor(p);
}

}  // namespace

class TestSettingsView : public QObject {
    Q_OBJECT

private slots:
    // Flipping a switch reports the request and nothing else; the switch keeps its value until
    // new values arrive.
    void switchesOnlyReport_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<bool>("start");
        QTest::addColumn<QString>("report");
        // The report carries the requested value, the opposite of the start: a switch that is off
        // asks for 1.
        QTest::newRow("on launch, off") << int(OnLaunch) << false << "onLaunch 1";
        QTest::newRow("on launch, on") << int(OnLaunch) << true << "onLaunch 0";
        QTest::newRow("at login, off") << int(AtLogin) << false << "atLogin 1";
        QTest::newRow("at login, on") << int(AtLogin) << true << "atLogin 0";
        QTest::newRow("quit protection, off") << int(QuitProtection) << false << "quitProtection 1";
        QTest::newRow("quit protection, on") << int(QuitProtection) << true << "quitProtection 0";
    }
    void switchesOnlyReport() {
        QFETCH(int, which);
        QFETCH(bool, start);
        QFETCH(QString, report);
        SettingsView::Values values;
        // All three switches start alike, so a callback wired to the wrong switch shows up by its
        // name in the log.
        values.enableGuardOnLaunch = values.launchAtLogin = values.appQuitProtectionEnabled = start;
        SettingsView view(values);
        Reports reports;
        reports.attach(view);
        view.show();
        SwitchControl* s = switchOf(view, which);
        QTest::mouseClick(s, Qt::LeftButton);
        // Comparing the whole list also proves that no other callback fired.
        QCOMPARE(reports.log, QStringList{report});
        QCOMPARE(s->isOn(), start);
        QTest::keyClick(s, Qt::Key_Space);
        // The same report twice: the switch did not move after the click, so the key asks for the
        // same value again. Had it flipped by itself, the second line would carry the opposite
        // number.
        QCOMPARE(reports.log, (QStringList{report, report}));
        QCOMPARE(s->isOn(), start);

        // The owner passes the new value: now it moves.
        values.enableGuardOnLaunch = values.launchAtLogin = values.appQuitProtectionEnabled = !start;
        view.setValues(values);
        QCOMPARE(s->isOn(), !start);
    }

    // The hint is what assistive technology reads, the subtitle is what is on screen; their
    // wording differs on purpose in each row, so they are separate columns.
    void switchAccessibility_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("on launch") << int(OnLaunch) << "Enable Velmora on launch"
                                   << "Turns Guard on when Velmora starts"
                                   << "Turn Guard on when Velmora starts";
        QTest::newRow("at login") << int(AtLogin) << "Open at login"
                                  << "Starts Velmora when you log in"
                                  << "Start Velmora when you log in";
        QTest::newRow("quit protection") << int(QuitProtection) << "App Quit Protection"
                                         << "Blocks quitting Velmora until you turn Guard off"
                                         << "Prevent quitting Velmora while Guard is on";
    }
    void switchAccessibility() {
        QFETCH(int, which);
        QFETCH(QString, name);
        QFETCH(QString, hint);
        QFETCH(QString, subtitle);
        SettingsView view({});
        SwitchControl* s = switchOf(view, which);
        QCOMPARE(s->accessibleName(), name);
        QCOMPARE(s->accessibleDescription(), hint);
        QStringList visible;
        // The switch's parent is its row, so this collects only that row's labels. The comparison
        // wants exactly two, title before subtitle.
        for (QLabel* l : s->parentWidget()->findChildren<QLabel*>())
            visible << l->text();
        QCOMPARE(visible, (QStringList{name, subtitle}));
    }

    // The note sits between "Open at login" and the first divider only while approval is due,
    // in the accent colour, and wraps inside the panel's width.
    void approvalNote_data() {
        QTest::addColumn<bool>("requiresApproval");
        QTest::newRow("approval due") << true;
        QTest::newRow("no approval due") << false;
    }
    void approvalNote() {
        QFETCH(bool, requiresApproval);
        SettingsView::Values values;
        // On in both rows, so the approval flag is the only difference between them.
        values.launchAtLogin = true;
        values.launchAtLoginRequiresApproval = requiresApproval;
        SettingsView view(values);
        // isVisible() is true only once the ancestors are shown, so without this the "approval
        // due" row would fail.
        view.show();
        QLabel* note = view.approvalNote();
        QCOMPARE(note->isVisible(), requiresApproval);
        QCOMPARE(view.width(), 320);
        QWidget* atLoginRow = view.launchAtLoginSwitch()->parentWidget();
        QWidget* quitRow = view.appQuitProtectionSwitch()->parentWidget();
        // Rows 16 apart; the divider (1 high) between "Open at login" and App Quit Protection.
        const int gapBelowAtLogin = quitRow->y() - (atLoginRow->y() + atLoginRow->height());
        if (requiresApproval) {
            QVERIFY(note->y() > atLoginRow->y() + atLoginRow->height());
            QVERIFY(note->y() + note->height() < quitRow->y());
            QCOMPARE(note->palette().color(QPalette::WindowText), Theme::accent());
            QVERIFY(note->wordWrap());
            // At most 288 wide, so the long sentence has to break; the height check that follows
            // confirms more than one line.
            QVERIFY(note->width() <= 320 - 32);
            QVERIFY(note->height() > QFontMetrics(note->font()).height());  // it wrapped
            QCOMPARE(note->text(), QStringLiteral("Approve Velmora in your session's Startup Applications settings."));
        } else {
            // Exactly 33: a hidden note must not leave spacing of its own behind.
            QCOMPARE(gapBelowAtLogin, 16 + 1 + 16);
        }
    }

    void privacyPolicy() {
        SettingsView view({});
        Reports reports;
        reports.attach(view);
        view.show();
        QAbstractButton* privacy = nullptr;
        // Looked up by accessible name, so renaming the row for screen readers breaks this test as
        // well.
        for (QAbstractButton* b : view.findChildren<QAbstractButton*>())
            if (b->accessibleName() == QLatin1String("Privacy Policy"))
                privacy = b;
        QVERIFY(privacy);
        QCOMPARE(privacy->accessibleDescription(), QStringLiteral("Opens the Velmora Privacy Policy"));
        // Pressed 3 pixels from the right edge at mid height, to show that the far end of the row
        // reacts too.
        QTest::mouseClick(privacy, Qt::LeftButton, {}, QPoint(privacy->width() - 3, privacy->height() / 2));
        // The address arrives through the openURL callback, so no browser is started.
        QCOMPARE(reports.log, QStringList{"open https://orrinvale.com/velmora/privacy"});
    }

    void oneTimeTipPassesThrough() {
        SettingsView view({});
        Reports reports;
        reports.attach(view);
        view.show();
        auto* row = view.findChild<QAbstractButton*>(QStringLiteral("one-time-tip"));
        QVERIFY(row);
        row->click();
        // Only the number of reports is checked, not whether the press came through
        // onShowOneTimeTip or openURL.
        QCOMPARE(reports.log.size(), 1);
    }

    // Hover brings the primary colour and the surface square at once, leaving takes both away.
    void gearHover() {
        int taps = 0;
        SettingsMenuButton button([&] { ++taps; });
        QCOMPARE(button.toolTip(), QStringLiteral("Settings"));
        QCOMPARE(button.accessibleName(), QStringLiteral("Settings"));
        QCOMPARE(button.size(), QSize(28, 28));
        button.show();
        // With a 28 by 28 button, y = 14 is the middle and x = 3 is close to the left edge.
        const QPoint corner(3, 14);  // inside the square, outside the gear
        QCOMPARE(pixel(button, corner).alpha(), 0);
        // Sent by hand, so the result does not depend on where the real pointer is.
        QEnterEvent enter(QPointF(14, 14), QPointF(14, 14), QPointF(14, 14));
        QApplication::sendEvent(&button, &enter);
        QVERIFY(button.isHovered());
        // Read straight after the event without running the event loop, so a fade-in would fail
        // here.
        QCOMPARE(pixel(button, corner), Theme::withOpacity(Theme::surface(), 0.8));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&button, &leave);
        QVERIFY(!button.isHovered());
        QCOMPARE(pixel(button, corner).alpha(), 0);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(taps, 1);
    }
};

QTEST_MAIN(TestSettingsView)
#include "test_settings_view.moc"
