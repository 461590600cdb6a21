/*
 * Drives the footer bar as its owner would and checks what comes back. Clicks on the child widgets
 * come out through the onToggleGuard, onAddApplication and onPrepForRecording callbacks, while a
 * new guard state goes in through the constructor or setGuardEnabled. The switch therefore reports
 * a wish and keeps its look until the owner answers. Hover fills, tooltips and child geometry are
 * read straight from the widgets, so the colours, texts and pixel distances here are part of the
 * contract.
 */
#include "theme/Theme.h"
#include "views/CommandButton.h"
#include "views/FooterBar.h"
#include "views/GuardToggle.h"

#include <QAccessible>
#include <QtTest>
#include <QVariantAnimation>

class TestFooterBar : public QObject {
    Q_OBJECT
private slots:
    void switchOnlyAsksForTheOtherState_data() {
        QTest::addColumn<bool>("isOn");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("on") << true << "Turn Guard off";
        QTest::newRow("off") << false << "Turn Guard on";
    }
    void switchOnlyAsksForTheOtherState() {
        QFETCH(bool, isOn);
        QFETCH(QString, tooltip);
        FooterBar footer(isOn);
        QList<bool> asked;
        footer.onToggleGuard = [&](bool on) { asked << on; };
        GuardToggle* toggle = footer.guardToggle();
        QCOMPARE(toggle->toolTip(), tooltip);
        QTest::mouseClick(toggle, Qt::LeftButton);
        QCOMPARE(asked, QList<bool>{!isOn});
        // The owner has not passed a new state: the switch still shows the old one.
        QCOMPARE(toggle->isOn(), isOn);
        // The knob runs from 0.0 for off to 1.0 for on; a click alone must not move it from its
        // end.
        QCOMPARE(toggle->knobPosition(), isOn ? 1.0 : 0.0);
        QCOMPARE(toggle->isChecked(), isOn);
        QTest::mouseClick(toggle, Qt::LeftButton);
        QCOMPARE(asked.size(), 2);  // every press asks again
    }

    void knobSlidesOver150msWhenTheOwnerFlipsIt() {
        FooterBar footer(false);
        footer.show();
        footer.setGuardEnabled(true);
        GuardToggle* toggle = footer.guardToggle();
        QVERIFY(toggle->isAnimating());
        // Halfway through, driven by hand: a loaded machine may skip every frame in between.
        auto* slide = toggle->findChild<QVariantAnimation*>();
        QVERIFY(slide);
        QCOMPARE(slide->duration(), 150);
        // 75 of 150 ms puts the slide midway, so the knob must lie strictly between its ends; the
        // same animation then runs on to 1.0 below.
        slide->setCurrentTime(75);
        QVERIFY(toggle->knobPosition() > 0.0 && toggle->knobPosition() < 1.0);
        QTRY_COMPARE_WITH_TIMEOUT(toggle->knobPosition(), 1.0, 1000);
        QCOMPARE(toggle->toolTip(), QStringLiteral("Turn Guard off"));
    }

    void commandsAndHoverFills() {
        FooterBar footer(false);
        int adds = 0, preps = 0;
        footer.onAddApplication = [&] { ++adds; };
        footer.onPrepForRecording = [&] { ++preps; };
        QTest::mouseClick(footer.addButton(), Qt::LeftButton);
        QTest::mouseClick(footer.prepButton(), Qt::LeftButton);
        QCOMPARE(adds, 1);
        QCOMPARE(preps, 1);

        // Hovering thins the add button's surface fill to 0.8 opacity, but strengthens the prep
        // button's accent fill from 0.15 to 0.25.
        QCOMPARE(footer.addButton()->currentFill(), Theme::surface());
        footer.addButton()->setHovered(true);
        QCOMPARE(footer.addButton()->currentFill(), Theme::withOpacity(Theme::surface(), 0.8));
        QCOMPARE(footer.prepButton()->currentFill(), Theme::withOpacity(Theme::accent(), 0.15));
        footer.prepButton()->setHovered(true);
        QCOMPARE(footer.prepButton()->currentFill(), Theme::withOpacity(Theme::accent(), 0.25));

        QCOMPARE(footer.addButton()->toolTip(), QStringLiteral("Choose a sensitive application to guard"));
        QCOMPARE(footer.prepButton()->toolTip(), QStringLiteral("Hide all guarded apps before you start recording"));
        QCOMPARE(QAccessible::queryAccessibleInterface(footer.addButton())->text(QAccessible::Name),
                 QStringLiteral("Add App…"));
    }

    void addTakesTheRowAndPrepTheBar() {
        FooterBar footer(true);
        footer.resize(380, footer.sizeHint().height());
        footer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&footer));
        const QRect add = footer.addButton()->geometry();
        const QRect toggle = footer.guardToggle()->geometry();
        const QRect prep = footer.prepButton()->geometry();
        QCOMPARE(add.left(), 18);
        // QRect::right() is the last pixel inside, left + width - 1, so an 18-pixel margin in a
        // width of 380 ends the switch at 361.
        QCOMPARE(toggle.right(), 380 - 18 - 1);
        QCOMPARE(toggle.left() - add.right() - 1, 12);
        QCOMPARE(prep.left(), 18);
        QCOMPARE(prep.width(), 380 - 36);
        // Measured from the lower of the two bottoms, so the gap of 10 holds whichever of the two
        // is taller.
        QCOMPARE(prep.top() - qMax(add.bottom(), toggle.bottom()) - 1, 10);
        // expandedTo takes the larger value in each direction, so equality holds exactly when the
        // switch is at least 56 by 38.
        QCOMPARE(toggle.size(), toggle.size().expandedTo(QSize(36 + 20, 22 + 16)));
    }
};

QTEST_MAIN(TestFooterBar)
#include "test_footer_bar.moc"
