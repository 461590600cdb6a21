/*
 * Opens the two confirmation sheets over a small active window and checks which callback a key or
 * click reaches, where focus goes and what screen readers are told. The tests build a Window, hand
 * a sheet to SheetHost::present and send events mostly to the widget that holds focus, so the
 * sheet's own focus handling decides the outcome. Where answers matter, the callbacks only append
 * a word to a list, so one sheet can be answered several times and the order checked.
 */
#include "views/AppQuitProtectionConfirmationSheet.h"
#include "views/CommandButton.h"
#include "views/DisableGuardConfirmationSheet.h"
#include "views/SheetHost.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

// A window with content to present over, shown and active so focus is real.
struct Window {
    QWidget content;
    // Owned by content through Qt parentage, so it goes away with the window and needs no delete.
    QWidget* behind;
    Window() {
        content.resize(380, 520);
        behind = new QPushButton("behind", &content);
        content.show();
        content.activateWindow();
        QTest::qWaitForWindowActive(&content);
        // Focus sits behind before any sheet appears, so a test can tell that the sheet took it
        // and that dismissing gave it back.
        behind->setFocus();
    }
};

}  // namespace

class TestConfirmationSheets : public QObject {
    Q_OBJECT
private slots:
    // No key pressed right after opening may turn the Guard off. Space belongs here because it
    // activates the focused button, which is "Keep Guard On" at that moment.
    void disableSheetKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("result");
        QTest::newRow("Return") << int(Qt::Key_Return) << "keepOn";
        QTest::newRow("Enter") << int(Qt::Key_Enter) << "keepOn";
        QTest::newRow("Escape") << int(Qt::Key_Escape) << "keepOn";
        QTest::newRow("Space on the focused button") << int(Qt::Key_Space) << "keepOn";
    }
    void disableSheetKeys() {
        QFETCH(int, key);
        QFETCH(QString, result);
        Window w;
        QStringList calls;
        // The lambdas hold the list by reference, so it has to be alive whenever a key reaches the
        // sheet.
        auto* sheet = new DisableGuardConfirmationSheet([&] { calls << "keepOn"; }, [&] { calls << "confirm"; });
        SheetHost::present(&w.content, sheet);
        // Focus is on "Keep Guard On" from the moment the sheet is shown.
        QCOMPARE(QApplication::focusWidget(), sheet->keepOnButton());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        // Comparing the whole list also catches a key that answers twice or reaches both
        // callbacks.
        QCOMPARE(calls, QStringList{result});
    }

    void returnStaysOnKeepWhenTurnOffHasFocus() {
        Window w;
        QStringList calls;
        auto* sheet = new DisableGuardConfirmationSheet([&] { calls << "keepOn"; }, [&] { calls << "confirm"; });
        SheetHost::present(&w.content, sheet);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), sheet->turnOffButton());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Return does not press the focused button here; it keeps its fixed meaning.
        QCOMPARE(calls, QStringList{"keepOn"});
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);  // activates the focused button
        QCOMPARE(calls, (QStringList{"keepOn", "confirm"}));
        // Tab cycles inside the sheet, never to the content behind it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), sheet->keepOnButton());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), sheet->turnOffButton());
    }

    void disableSheetAccessibilityAndLayout() {
        Window w;
        // Nothing is answered in this test, so empty callbacks are enough.
        auto* sheet = new DisableGuardConfirmationSheet({}, {});
        SheetHost* host = SheetHost::present(&w.content, sheet);
        QAccessibleInterface* a11y = QAccessible::queryAccessibleInterface(sheet);
        QCOMPARE(a11y->role(), QAccessible::Dialog);
        QVERIFY(a11y->state().modal);
        QAccessibleInterface* keep = QAccessible::queryAccessibleInterface(sheet->keepOnButton());
        QCOMPARE(keep->text(QAccessible::Name), QStringLiteral("Keep Guard On"));
        QCOMPARE(keep->role(), QAccessible::Button);
        QCOMPARE(QAccessible::queryAccessibleInterface(sheet->turnOffButton())->text(QAccessible::Name),
                 QStringLiteral("Turn Off"));
        // The icon is skipped by screen readers.
        bool iconHidden = false;
        // The icon is found as the card's child that is neither a label nor a command button. The
        // flag starts false, so a card without such a child fails.
        for (QWidget* child : sheet->card()->findChildren<QWidget*>())
            if (!qobject_cast<QLabel*>(child) && !qobject_cast<CommandButton*>(child))
                iconHidden = QAccessible::queryAccessibleInterface(child)->state().invisible;
        QVERIFY(iconHidden);
        // The card is 340 wide; the message is never cut off.
        QCOMPARE(sheet->card()->width(), 340);
        QLabel* message = sheet->messageLabel();
        // heightForWidth() is the height the wrapped text needs at its present width; anything
        // less would clip the last line.
        QVERIFY(message->height() >= message->heightForWidth(message->width()));
        // bottom() is the last pixel row of the card, so it has to be strictly less than the
        // sheet's height.
        QVERIFY(sheet->card()->geometry().bottom() < sheet->height());
        QVERIFY(host->geometry() == w.content.rect());
    }

    void quitProtectionKeys() {
        Window w;
        QStringList calls;
        auto* sheet = new AppQuitProtectionConfirmationSheet([&] { calls << "cancel"; }, [&] { calls << "confirm"; });
        SheetHost::present(&w.content, sheet);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(calls, QStringList{"confirm"});
        // The recording callbacks do not dismiss the sheet, so it can still be answered a second
        // time.
        QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
        QCOMPARE(calls, (QStringList{"confirm", "cancel"}));
        // Return means "Enable" even while "Cancel" holds focus.
        sheet->cancelButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(sheet->cancelButton(), Qt::Key_Return);
        QCOMPARE(calls.last(), QStringLiteral("confirm"));
        QCOMPARE(sheet->titleLabel()->text(), QStringLiteral("Enable App Quit Protection?"));
    }

    void dismissGivesFocusBack() {
        Window w;
        auto* sheet = new DisableGuardConfirmationSheet({}, {});
        SheetHost* host = SheetHost::present(&w.content, sheet);
        QCOMPARE(QApplication::focusWidget(), sheet->keepOnButton());
        host->dismiss();
        // Checked with no wait: focus has to be back by the time dismiss() returns.
        QCOMPARE(QApplication::focusWidget(), w.behind);
    }
};

QTEST_MAIN(TestConfirmationSheets)
#include "test_confirmation_sheets.moc"
