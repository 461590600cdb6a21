/*
 * Checks the words, colours and symbol that tell the user whether the Guard works, and the icon's
 * animated change. A table of states is run twice, through the plain functions in GuardStatusTexts
 * and through a GuardStatusHeader widget, so the two cannot drift apart. Further tests cover a
 * desktop that cannot hide windows, where a reason replaces the count. What screen readers get is
 * compared along with the visible text.
 */
#include "theme/Theme.h"
#include "views/GuardStatusHeader.h"
#include "views/GuardStatusIcon.h"

#include <QAccessible>
#include <QtTest>

class TestGuardStatusHeader : public QObject {
    Q_OBJECT
private slots:
    // Active and enabled together pick the title: both true is on, both false is off, and enabled
    // without active is pending. For the count, any visible app takes precedence over the hidden
    // ones.
    void textsAndColours_data() {
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("guarded");
        QTest::addColumn<int>("visible");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("count");  // empty: no count line
        QTest::addColumn<QColor>("titleColour");
        QTest::addColumn<QColor>("countColour");

        const QColor secondary = Theme::textSecondary();
        const QColor dim = Theme::withOpacity(secondary, 0.8);
        QTest::newRow("off, 5 guarded") << false << false << 5 << 0 << "Guard Off"
                                        << "" << secondary << dim;
        // With the Guard off, a visible count left over from earlier must not bring up a count
        // line.
        QTest::newRow("off, stale visible count") << false << false << 3 << 2 << "Guard Off"
                                                  << "" << secondary << Theme::withOpacity(secondary, 0.8);
        QTest::newRow("on, 1 guarded, none visible")
            << true << true << 1 << 0 << "Guard On"
            << "1 app hidden" << Theme::accent() << Theme::withOpacity(secondary, 0.9);
        QTest::newRow("on, 3 hidden") << true << true << 3 << 0 << "Guard On"
                                      << "3 apps hidden" << Theme::accent() << Theme::withOpacity(secondary, 0.9);
        // With 2 of 4 visible, the line names the 2 that still show, in the warning colour, and
        // does not mention the hidden ones.
        QTest::newRow("on, 4 guarded, 2 visible")
            << true << true << 4 << 2 << "Guard On"
            << "2 apps visible" << Theme::accent() << Theme::withOpacity(Theme::warning(), 0.95);
        QTest::newRow("on, 4 guarded, 1 visible")
            << true << true << 4 << 1 << "Guard On"
            << "1 app visible" << Theme::accent() << Theme::withOpacity(Theme::warning(), 0.95);
        // Pending keeps the count but not the accent colour, so it does not look like a working
        // Guard.
        QTest::newRow("pending, 2 guarded") << false << true << 2 << 0 << "Guard Pending"
                                            << "2 apps hidden" << secondary << dim;
        QTest::newRow("pending, 1 visible")
            << false << true << 2 << 1 << "Guard Pending"
            << "1 app visible" << secondary << Theme::withOpacity(Theme::warning(), 0.95);
        // An empty guarded list drops the count even though 3 apps are passed as visible. The
        // count colour in such rows is not compared, because there is no line to colour.
        QTest::newRow("on, empty list") << true << true << 0 << 3 << "Guard On"
                                        << "" << Theme::accent() << Theme::withOpacity(Theme::warning(), 0.95);
        // A negative number is treated like an empty list and not printed.
        QTest::newRow("on, negative count") << true << true << -1 << 0 << "Guard On"
                                            << "" << Theme::accent() << Theme::withOpacity(secondary, 0.9);
        // The number is written plainly, without a thousands separator such as 12,345.
        QTest::newRow("many, no grouping")
            << true << true << 12345 << 0 << "Guard On"
            << "12345 apps hidden" << Theme::accent() << Theme::withOpacity(secondary, 0.9);
    }

    void textsAndColours() {
        QFETCH(bool, active);
        QFETCH(bool, enabled);
        QFETCH(int, guarded);
        QFETCH(int, visible);
        QFETCH(QString, title);
        QFETCH(QString, count);
        QFETCH(QColor, titleColour);
        QFETCH(QColor, countColour);

        QCOMPARE(GuardStatusTexts::title(active, enabled), title);
        // count() returns an optional; no value becomes the empty string that the table uses for
        // "no count line".
        QCOMPARE(GuardStatusTexts::count(enabled, guarded, visible).value_or(QString()), count);
        // Title and count are joined into one sentence pair, for example "Guard On. 3 apps
        // hidden"; without a count the title stands alone.
        const QString spoken = count.isEmpty() ? title : title + ". " + count;
        QCOMPARE(GuardStatusTexts::accessibility(active, enabled, guarded, visible), spoken);

        GuardStatusHeader header;
        header.setState(active, enabled, guarded, visible);
        QCOMPARE(header.titleText(), title);
        QCOMPARE(header.countText(), count);
        QCOMPARE(header.titleColour(), titleColour);
        if (!count.isEmpty())
            QCOMPARE(header.countColour(), countColour);
        QCOMPARE(header.icon()->isGuardActive(), active);

        // One element for screen readers, saying the accessibility text.
        QAccessibleInterface* a11y = QAccessible::queryAccessibleInterface(&header);
        QVERIFY(a11y);
        QCOMPARE(a11y->text(QAccessible::Name), spoken);
        // With child elements, a screen reader could read the title and the count a second time.
        QCOMPARE(a11y->childCount(), 0);
    }

    void cannotHideIsSaidInsteadOfGuardOn_data() {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("reason");
        QTest::newRow("switched on") << true << QStringLiteral("This desktop doesn't let Velmora hide windows");
        QTest::newRow("switched off") << false << QStringLiteral("This desktop doesn't let Velmora hide windows");
        // An empty reason stays empty in the header and is not replaced there, so a caller can
        // show the reason in another place.
        QTest::newRow("reason said elsewhere") << true << QString();
    }
    void cannotHideIsSaidInsteadOfGuardOn() {
        QFETCH(bool, enabled);
        QFETCH(QString, reason);
        GuardStatusHeader header;
        // Apart from the false flag, the "switched on" values would give "Guard On" and "2 apps
        // hidden", so the flag has to override both texts.
        header.setState(enabled, enabled, 2, 0, /*canHideWindows=*/false, reason);
        QCOMPARE(header.titleText(), QStringLiteral("Can't hide windows on this desktop"));
        QCOMPARE(header.countText(), reason);      // the reason in place of a count of hidden apps
        QVERIFY(!header.icon()->isGuardActive());  // no green "ready" symbol either
        QAccessibleInterface* a11y = QAccessible::queryAccessibleInterface(&header);
        QCOMPARE(a11y->text(QAccessible::Name), QStringLiteral("Can't hide windows on this desktop"));
        QCOMPARE(a11y->text(QAccessible::Description), reason);
    }

    void desktopReasonElseTheGeneralOne() {
        // A given reason passes through unchanged; only a call without one gives the general
        // sentence.
        QCOMPARE(GuardStatusTexts::cannotHideReason(QStringLiteral("Because.")), QStringLiteral("Because."));
        QVERIFY(GuardStatusTexts::cannotHideReason().startsWith(QStringLiteral("This session does not let Velmora")));
    }

    void iconReplacesItsSymbolOver350ms() {
        GuardStatusIcon icon(false);
        QCOMPARE(icon.size(), QSize(72, 72));
        QCOMPARE(QAccessible::queryAccessibleInterface(&icon)->text(QAccessible::Name),
                 QStringLiteral("Guard off or pending"));
        icon.show();
        icon.setGuardActive(true);
        QVERIFY(icon.isAnimating());
        // The accessible name changes at once, while the picture is still moving.
        QCOMPARE(QAccessible::queryAccessibleInterface(&icon)->text(QAccessible::Name),
                 QStringLiteral("Guard active, capture ready"));
        // 150 ms is inside the 350 ms change, so it must still be running. The end is awaited for
        // up to 1000 ms to allow for a slow machine.
        QTest::qWait(150);
        QVERIFY(icon.isAnimating());
        QTRY_VERIFY_WITH_TIMEOUT(!icon.isAnimating(), 1000);
    }
};

QTEST_MAIN(TestGuardStatusHeader)
#include "test_guard_status_header.moc"
