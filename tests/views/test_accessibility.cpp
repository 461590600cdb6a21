// What a screen reader meets in the main window, through Qt's accessibility interfaces (the
// ones the AT-SPI bridge serves): every control's action does what a click does, sheets and
// the settings popover leave the content behind them out of reach, and focus comes back.
#include "ViewsFixture.h"
#include "views/AppSelectionView.h"
#include "views/FooterBar.h"
#include "views/GuardToggle.h"
#include "views/GuardedAppRow.h"
#include "views/GuardedAppsListView.h"
#include "views/SettingsMenuButton.h"
#include "views/SettingsSwitch.h"
#include "views/SettingsView.h"
#include "views/SettingsWiring.h"
#include "views/SheetHost.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

namespace {

QAccessibleInterface* iface(QObject* o) { return QAccessible::queryAccessibleInterface(o); }

// The first action, as a screen reader offers it, carried out.
QString act(QAccessibleInterface* i) {
    if (!i || !i->actionInterface() || i->actionInterface()->actionNames().isEmpty())
        return {};
    const QString name = i->actionInterface()->actionNames().first();
    i->actionInterface()->doAction(name);
    return name;
}
QString act(QObject* o) { return act(iface(o)); }

// The widgets a screen reader reaches below `root`, depth first.
QList<QObject*> reachable(QAccessibleInterface* root) {
    QList<QObject*> out;
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface* c = root->child(i);
        if (!c)
            continue;
        if (c->object())
            out.append(c->object());
        out += reachable(c);
    }
    return out;
}

struct Window : ViewsFixture {
    QList<QUrl> opened;
    Window() {
        addApp("org.example.Mail", "Mail");
        addApp("org.example.Chat", "Chat");
    }
    ContentView& open() {
        ContentView& v = show();
        wireSettings(v, service(), [this](const QUrl& u) { opened.append(u); });
        QApplication::setActiveWindow(&v);
        return v;
    }
    GuardToggle* guardSwitch() { return view->footer()->findChild<GuardToggle*>(); }
    // The gear's Press (a click, played out a moment later, as Qt does for a screen reader).
    SettingsView* openSettings() {
        act(view->settingsButton());
        if (!QTest::qWaitFor([this] { return view->settingsPopover() != nullptr; }, 5000))
            return nullptr;
        return view->settingsPopover() ? view->settingsPopover()->findChild<SettingsView*>() : nullptr;
    }
};

}  // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    // The Guard switch is a check box whose Toggle action asks as a click does: on at once,
    // off through the confirmation sheet, whose "Turn Off" turns it off.
    void guardSwitchToggleAction() {
        Window w;
        w.open();
        GuardToggle* toggle = w.guardSwitch();
        QCOMPARE(iface(toggle)->role(), QAccessible::CheckBox);
        QCOMPARE(iface(toggle)->text(QAccessible::Name), QStringLiteral("Guard"));

        QCOMPARE(act(toggle), QAccessibleActionInterface::toggleAction());
        QVERIFY(w.service().guardEnabled());
        QVERIFY(iface(toggle)->state().checked);

        act(toggle);
        QVERIFY(w.service().guardEnabled());
        QVERIFY(w.service().showDisableConfirmation());
        QVERIFY(iface(toggle)->state().checked);  // still on until confirmed
        QVERIFY(w.view->disableGuardSheet());
        QAbstractButton* turnOff = nullptr;
        for (auto* b : w.view->disableGuardSheet()->findChildren<QAbstractButton*>())
            if (b->accessibleName() == QStringLiteral("Turn Off"))
                turnOff = b;
        QVERIFY(turnOff);
        QCOMPARE(act(turnOff), QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(!w.service().guardEnabled());
        QVERIFY(!iface(toggle)->state().checked);
    }

    // A click and the keyboard still go through the same request.
    void guardSwitchClickAndSpace() {
        Window w;
        w.open();
        GuardToggle* toggle = w.guardSwitch();
        QTest::mouseClick(toggle, Qt::LeftButton);
        QVERIFY(w.service().guardEnabled());
        QTest::keyClick(toggle, Qt::Key_Space);
        QVERIFY(w.service().showDisableConfirmation());
        QVERIFY(toggle->isChecked());
    }

    // Each settings switch: its Toggle action reports the request, and the switch shows the
    // service's value (App Quit Protection only after its confirmation).
    void settingsSwitchActions_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("on launch") << QStringLiteral("Enable Velmora on launch");
        QTest::newRow("at login") << QStringLiteral("Open at login");
        QTest::newRow("quit protection") << QStringLiteral("App Quit Protection");
    }
    void settingsSwitchActions() {
        QFETCH(QString, name);
        Window w;
        ContentView& v = w.open();
        SettingsView* panel = w.openSettings();
        QVERIFY(panel);
        SwitchControl* control = nullptr;
        for (SwitchControl* s :
             {panel->enableGuardOnLaunchSwitch(), panel->launchAtLoginSwitch(), panel->appQuitProtectionSwitch()})
            if (iface(s)->text(QAccessible::Name) == name)
                control = s;
        QVERIFY(control);
        QCOMPARE(iface(control)->role(), QAccessible::CheckBox);
        QCOMPARE(act(control), QAccessibleActionInterface::toggleAction());
        const auto value = [&] {
            return name == QStringLiteral("Open at login")         ? w.service().launchAtLogin()
                   : name == QStringLiteral("App Quit Protection") ? w.service().appQuitProtectionEnabled()
                                                                   : w.service().enableGuardOnLaunch();
        };
        if (name == QStringLiteral("App Quit Protection")) {
            QVERIFY(!value());
            QVERIFY(v.appQuitProtectionSheet());
            QVERIFY(!v.showSettings());
            return;
        }
        QVERIFY(value());
        QVERIFY(control->isOn());
        QVERIFY(iface(control)->state().checked);
        act(control);
        QVERIFY(!value());
        QVERIFY(!iface(control)->state().checked);
    }

    // A picker row's action (select, for Qt's list items) guards the application, as a click.
    void pickerRowAction() {
        Window w;
        ContentView& v = w.open();
        v.setShowAppPicker(true);
        auto* picker = qobject_cast<AppSelectionView*>(v.appPickerSheet()->sheet());
        QVERIFY(picker);
        QAccessibleInterface* list = iface(picker->listView());
        QAccessibleInterface* row = nullptr;
        for (int i = 0; i < list->childCount(); ++i)
            if (list->child(i)->text(QAccessible::Name) == QStringLiteral("Mail"))
                row = list->child(i);
        QVERIFY(row);
        QVERIFY(!act(row).isEmpty());
        QTRY_COMPARE(w.service().guardedBundleIDs(), QStringList{QStringLiteral("org.example.Mail")});
        QTRY_VERIFY(!v.appPickerSheet());
    }

    // Moving through the picker with the keyboard selects rows without choosing them.
    void pickerArrowsDoNotChoose() {
        Window w;
        ContentView& v = w.open();
        v.setShowAppPicker(true);
        auto* picker = qobject_cast<AppSelectionView*>(v.appPickerSheet()->sheet());
        QTest::keyClick(picker->searchField(), Qt::Key_Down);
        QTest::keyClick(picker->searchField(), Qt::Key_Down);
        QCoreApplication::processEvents();
        QVERIFY(w.service().guardedBundleIDs().isEmpty());
        QVERIFY(v.appPickerSheet());
    }

    // The remove button's Press removes the row's application.
    void removeButtonAction() {
        Window w;
        w.fx.storeAsAnotherProcess(SharedState{.guardedBundleIDs = {QStringLiteral("org.example.Mail")}});
        ContentView& v = w.open();
        GuardedAppRow* row = nullptr;
        QTRY_VERIFY((row = v.guardedAppsList()->row(QStringLiteral("org.example.Mail"))));
        auto* remove = row->findChild<QAbstractButton*>();
        QCOMPARE(iface(remove)->text(QAccessible::Name), QStringLiteral("Remove Mail"));
        QCOMPARE(act(remove), QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(w.service().guardedBundleIDs().isEmpty());
    }

    // While a sheet is up, the content's only child for a screen reader is the sheet (a modal
    // dialog); what is behind it is disabled; afterwards all is back and focus returns.
    void sheetsHideWhatIsBehind() {
        Window w;
        ContentView& v = w.open();
        GuardToggle* toggle = w.guardSwitch();
        toggle->setFocus(Qt::TabFocusReason);
        QTest::keyClick(toggle, Qt::Key_Space);  // on
        QTest::keyClick(toggle, Qt::Key_Space);  // asks
        SheetHost* sheet = v.disableGuardSheet();
        QVERIFY(sheet);
        QAccessibleInterface* content = iface(&v);
        QCOMPARE(content->childCount(), 1);
        QCOMPARE(content->child(0)->object(), sheet);
        QCOMPARE(iface(sheet->sheet())->role(), QAccessible::Dialog);
        QVERIFY(iface(sheet->sheet())->state().modal);
        const QList<QObject*> shown = reachable(content);
        QVERIFY(!shown.contains(toggle));
        QVERIFY(!shown.contains(v.settingsButton()));
        QVERIFY(!v.footer()->isEnabled());
        QVERIFY(!v.settingsButton()->isEnabled());
        QVERIFY(sheet->isAncestorOf(QApplication::focusWidget()));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);  // keep it on
        QVERIFY(!v.disableGuardSheet());
        QTRY_VERIFY(v.footer()->isEnabled());
        QVERIFY(reachable(iface(&v)).contains(toggle));
        QCOMPARE(QApplication::focusWidget(), toggle);
    }

    // Stacked sheets: only the top one is reachable; the one below comes back when it leaves.
    void stackedSheets() {
        Window w;
        ContentView& v = w.open();
        v.setShowAppPicker(true);
        SheetHost* picker = v.appPickerSheet();
        w.service().setGuardEnabled(true);
        w.service().setShowDisableConfirmation(true);
        SheetHost* disable = v.disableGuardSheet();
        QVERIFY(picker && disable);
        QCOMPARE(iface(&v)->childCount(), 1);
        QCOMPARE(iface(&v)->child(0)->object(), disable);
        QVERIFY(!picker->isEnabled());
        w.service().setShowDisableConfirmation(false);
        QCOMPARE(iface(&v)->childCount(), 1);
        QCOMPARE(iface(&v)->child(0)->object(), picker);
        QVERIFY(picker->isEnabled());
        QVERIFY(!v.footer()->isEnabled());
    }

    // The popover is part of the window: a child of the content holding the settings, and
    // the content behind it is out of reach until it closes; focus goes back to the gear.
    void popoverInTheTree() {
        Window w;
        ContentView& v = w.open();
        v.settingsButton()->setFocus(Qt::TabFocusReason);
        SettingsView* panel = w.openSettings();
        QVERIFY(panel);
        QCOMPARE(iface(&v)->childCount(), 1);
        const QList<QObject*> shown = reachable(iface(&v));
        for (QObject* o : {static_cast<QObject*>(panel->enableGuardOnLaunchSwitch()),
                           static_cast<QObject*>(panel->launchAtLoginSwitch()),
                           static_cast<QObject*>(panel->appQuitProtectionSwitch())})
            QVERIFY(shown.contains(o));
        QStringList names;
        for (QObject* o : shown)
            names << iface(o)->text(QAccessible::Name);
        QVERIFY(names.contains(QStringLiteral("Privacy Policy")));
        QVERIFY(!shown.contains(w.guardSwitch()));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!v.showSettings());
        QCOMPARE(QApplication::focusWidget(), v.settingsButton());
        QTRY_VERIFY(reachable(iface(&v)).contains(w.guardSwitch()));
    }

    // The privacy entry's Press opens the page, as a click.
    void privacyPolicyAction() {
        Window w;
        w.open();
        SettingsView* panel = w.openSettings();
        QAbstractButton* privacy = nullptr;
        for (auto* b : panel->findChildren<QAbstractButton*>())
            if (b->accessibleName() == QStringLiteral("Privacy Policy"))
                privacy = b;
        QVERIFY(privacy);
        QCOMPARE(act(privacy), QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(w.opened.size(), 1);
        QCOMPARE(w.opened.first().path(), QStringLiteral("/velmora/privacy"));
    }

    // The popover fits the window: it never reaches past the content's bottom, and in the
    // smallest window the panel scrolls, bringing the focused control into view.
    void popoverFitsTheWindow_data() {
        QTest::addColumn<int>("height");
        QTest::newRow("default window") << 520;
        QTest::newRow("smallest window") << 480;
        QTest::newRow("tall window") << 1000;
    }
    void popoverFitsTheWindow() {
        QFETCH(int, height);
        Window w;
        ContentView& v = w.open();
        v.resize(380, height);
        SettingsView* panel = w.openSettings();
        QVERIFY(panel);
        auto* host = qobject_cast<SheetHost*>(v.settingsPopover());
        const QRect frame = host->sheet()->geometry();
        QVERIFY2(
            v.rect().contains(frame),
            qPrintable(
                QStringLiteral("%1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())));
        QVERIFY(frame.bottom() <= v.height() - SheetHost::popoverMargin);
        QVERIFY(frame.top() >= v.settingsButton()->geometry().bottom());
        auto* scroll = host->findChild<QScrollArea*>();
        const bool fits = panel->heightForWidth(320) + 2 <= frame.height();
        QCOMPARE(scroll->verticalScrollBar()->maximum() > 0, !fits);
        // The whole width of the panel shows, beside the scroll bar when there is one.
        QCOMPARE(panel->width(), 320);
        QCOMPARE(panel->mapTo(scroll->viewport(), QPoint()).x(), 0);
        QTRY_VERIFY2(scroll->viewport()->width() >= 320, qPrintable(QString::number(scroll->viewport()->width())));
        if (fits)
            return;
        // The last control, reached from the keyboard, scrolls into view.
        QList<QAbstractButton*> buttons = panel->findChildren<QAbstractButton*>();
        QAbstractButton* last = buttons.last();
        last->setFocus(Qt::BacktabFocusReason);
        QTRY_VERIFY(scroll->verticalScrollBar()->value() > 0);
        const QRect inViewport(last->mapTo(scroll->viewport(), QPoint()), last->size());
        QVERIFY2(scroll->viewport()->rect().contains(inViewport), qPrintable(QStringLiteral("%1 %2,%3 %4x%5 in %6x%7")
                                                                                 .arg(last->accessibleName())
                                                                                 .arg(inViewport.x())
                                                                                 .arg(inViewport.y())
                                                                                 .arg(inViewport.width())
                                                                                 .arg(inViewport.height())
                                                                                 .arg(scroll->viewport()->width())
                                                                                 .arg(scroll->viewport()->height())));
    }

    // The focus ring shows for keyboard focus only: never after a click on the gear, a row
    // button or a switch.
    void focusRingForKeyboardOnly() {
        Window w;
        ContentView& v = w.open();
        auto* gear = qobject_cast<SettingsMenuButton*>(v.settingsButton());
        QTest::mouseClick(gear, Qt::LeftButton);
        QVERIFY(v.showSettings());
        // Opened with the pointer: the focus the popover places shows no ring.
        auto* focused = qobject_cast<PlainButton*>(QApplication::focusWidget());
        QVERIFY(focused);
        QVERIFY(!focused->showsFocusRing());
        QTest::keyClick(focused, Qt::Key_Tab);
        focused = qobject_cast<PlainButton*>(QApplication::focusWidget());
        QVERIFY(focused && focused->showsFocusRing());
        QTest::mouseClick(focused, Qt::LeftButton);
        QVERIFY(focused->hasFocus());
        QVERIFY(!focused->showsFocusRing());
        // Closed with a press outside: focus goes back to the gear, without a ring.
        QTest::mouseClick(v.settingsPopover(), Qt::LeftButton, {}, QPoint(20, v.height() - 20));
        QVERIFY(!v.showSettings());
        QVERIFY(gear->hasFocus());
        QVERIFY(!gear->showsFocusRing());
        // Opened and closed from the keyboard: the ring is back on the gear.
        QTest::keyClick(gear, Qt::Key_Space);
        QVERIFY(v.showSettings());
        QVERIFY(qobject_cast<PlainButton*>(QApplication::focusWidget())->showsFocusRing());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(gear->hasFocus());
        QVERIFY(gear->showsFocusRing());
    }
};

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
