/*
 * Checks what the user sees of sharing: the settings row, the Guard header and the tray's status
 * line. Some cases build a panel or a text directly from values; the others attach a fake detector
 * to a real service and follow a change from the detector through the service into the widgets, or
 * from a click back into the service. A view does not change itself on a click: it sends a request
 * and moves when the service's value returns.
 */
#include "FakeShareDetector.h"
#include "FakeShellPlatform.h"
#include "shell/VelmoraStatusMenu.h"
#include "shell/WindowLifecycleManager.h"
#include "theme/Theme.h"
#include "views/GuardStatusHeader.h"
#include "views/SettingsMenuButton.h"
#include "views/SettingsSwitch.h"
#include "views/SettingsView.h"
#include "views/SettingsWiring.h"
#include "views/SharingSettingsRow.h"
#include "views/ViewsFixture.h"

#include <QMenu>
#include <QtTest>

// Needed for Coverage to be a column of a test table.
Q_DECLARE_METATYPE(ShareDetector::Coverage)

namespace {

using Coverage = ShareDetector::Coverage;

SharedState guardOn(bool on) {
    SharedState r;
    r.guardEnabled = on;
    r.guardedBundleIDs = {"org.example.Mail"};
    return r;
}

}  // namespace

class TestSharingViews : public QObject {
    Q_OBJECT

private slots:
    // What the desktop lets us see decides the subtitle and whether the switch can be used.
    void theRowSaysWhatCanBeSeen_data() {
        QTest::addColumn<Coverage>("coverage");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<bool>("switchable");
        QTest::newRow("Wayland") << Coverage::Everything << "Screen sharing and recording" << true;
        // Only a definite None takes the switch away; while the answer is still open it stays
        // usable, with the same subtitle as full coverage.
        QTest::newRow("still asking") << Coverage::Unknown << "Screen sharing and recording" << true;
        QTest::newRow("no detection") << Coverage::None << "Sharing can't be detected on this desktop" << false;
        QTest::newRow("X11") << Coverage::PortalOnly
                             << "Screen sharing and recording through the desktop portal; X11 capture "
                                "(XShm/XComposite) isn't detected"
                             << true;
    }
    void theRowSaysWhatCanBeSeen() {
        QFETCH(Coverage, coverage);
        QFETCH(QString, subtitle);
        QFETCH(bool, switchable);
        // Only the coverage is set, so the switch shows the default of the setting.
        SettingsView::Values values;
        values.sharingCoverage = coverage;
        SettingsView panel(values);
        SharingSettingsRow* row = panel.sharingRow();
        QVERIFY(row);
        QCOMPARE(row->subtitleText(), subtitle);
        QCOMPARE(row->control()->isEnabled(), switchable);
        QVERIFY(row->control()->isOn());  // the default
        // On and unusable: drawn faded, never in the accent colour of a switch that can be used.
        const QImage track = row->control()->grab().toImage();
        // One pixel at the centre speaks for the track: it has the accent colour exactly when the
        // switch can be used.
        const QColor middle = track.pixelColor(track.width() / 2, track.height() / 2);
        QCOMPARE(middle == Theme::accent(), switchable);
        QCOMPARE(row->control()->accessibleName(), QString("Turn on Guard when sharing starts"));
        QVERIFY(!row->control()->accessibleDescription().isEmpty());

        QList<bool> requests;
        // This stands in for the service and merely records the request. As nothing hands a value
        // back to the panel, the switch must still be on after the click.
        panel.onGuardOnWhenSharingChange = [&](bool on) { requests << on; };
        QTest::mouseClick(row->control(), Qt::LeftButton);
        // The switch is on, so a click asks for false; a disabled control takes no click and asks
        // for nothing.
        QCOMPARE(requests, switchable ? QList<bool>{false} : QList<bool>{});
        QVERIFY(row->control()->isOn());  // moves only when the value comes back
    }

    // In the main window: the row follows the service, and flipping it changes the setting.
    void theWiredRowFollowsTheService() {
        ViewsFixture f;
        FakeShareDetector detector;
        f.show();
        f.service().attachShareDetector(&detector);
        wireSettings(*f.view, f.service(), [](const QUrl&) {});
        // The panel sits in the popover, so it can be looked up only after this click has opened
        // it.
        QTest::mouseClick(f.view->settingsButton(), Qt::LeftButton);
        QVERIFY(f.view->settingsPopover());
        auto* panel = f.view->settingsPopover()->findChild<SettingsView*>();
        QVERIFY(panel);
        SwitchControl* control = panel->sharingRow()->control();

        // Here the whole round runs: the click becomes a request, the service changes and stores
        // the setting, and its new value moves the switch.
        QTest::mouseClick(control, Qt::LeftButton);
        QVERIFY(!f.service().guardOnWhenSharing());
        QVERIFY(!control->isOn());
        QCOMPARE(f.fx.suite->values.value(VelmoraService::guardOnWhenSharingKey), QByteArray("false"));

        // The popover stays open, so the change has to reach a panel that is already on screen.
        detector.setCoverage(Coverage::None);
        QVERIFY(!control->isEnabled());
        QCOMPARE(panel->sharingRow()->subtitleText(), QString("Sharing can't be detected on this desktop"));
    }

    void theHeaderSaysAShareIsOn_data() {
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("title");
        QTest::newRow("on") << true << true << "Guard On · Sharing";
        // Pending is a Guard that is switched on but not active yet, so enabled and active have to
        // be told apart.
        QTest::newRow("pending") << false << true << "Guard Pending · Sharing";
        QTest::newRow("off") << false << false << "Guard Off · Sharing";
    }
    void theHeaderSaysAShareIsOn() {
        QFETCH(bool, active);
        QFETCH(bool, enabled);
        QFETCH(QString, title);
        QCOMPARE(GuardStatusTexts::title(active, enabled, true), title);
        // The count line is the same with or without a share.
        const QString count = GuardStatusTexts::count(enabled, 3, 0).value_or(QString());
        // Without a count line the spoken text is the title alone, with no dangling full stop;
        // otherwise the two are joined by a full stop and a space.
        QCOMPARE(GuardStatusTexts::accessibility(active, enabled, 3, 0, true),
                 count.isEmpty() ? title : title + ". " + count);
        // Without a share the same title merely loses its ending: Guard Pending · Sharing becomes
        // Guard Pending.
        QCOMPARE(GuardStatusTexts::title(active, enabled, false), QString(title).remove(" · Sharing"));
    }

    // The header and the tray's status line change with the share, and back.
    void theWindowAndTheTrayFollowAShare() {
        // The Guard is stored as off, so the share alone turns it on and its end must bring back
        // Guard Off.
        ViewsFixture f(guardOn(false));
        FakeShareDetector detector;
        f.show();
        f.service().attachShareDetector(&detector);
        FakeShellPlatform platform;
        WindowLifecycleManager windows{platform};
        VelmoraStatusMenu tray{f.service(), windows, [] {}};
        // Reads the menu's first entry afresh at each call, so that polling sees a later change.
        const auto statusLine = [&] { return tray.menu()->actions().value(0)->text(); };
        GuardStatusHeader* header = f.view->header();

        detector.start("a");
        QCOMPARE(header->titleText(), QString("Guard On · Sharing"));
        // Title and count joined as in the text test above: Guard On · Sharing, a full stop, then
        // 1 app hidden.
        QCOMPARE(header->accessibleName(), QString("Guard On · Sharing. 1 app hidden"));
        QCOMPARE(header->countText(), QString("1 app hidden"));
        // The header has to be right at once, while the tray's line is polled and may follow a
        // little later.
        QTRY_COMPARE(statusLine(), QString("Guard On · Sharing"));

        detector.end("a");
        QCOMPARE(header->titleText(), QString("Guard Off"));
        QTRY_COMPARE(statusLine(), QString("Guard Off"));
    }
};

// Real widgets are created and grabbed here, so a full QApplication is needed.
QTEST_MAIN(TestSharingViews)
#include "test_sharing_views.moc"
