// Renders every state of the main window to PNG files for review (not compared pixel by
// pixel). The files go to $VELMORA_ARTEFACTS when it is set, else to a temporary folder.
#include "FakeShellPlatform.h"
#include "ViewsFixture.h"
#include "shell/VelmoraStatusMenu.h"
#include "shell/WindowLifecycleManager.h"
#include "support/OneTimeTipWindowCard.h"
#include "theme/DarkAppearance.h"
#include "views/AboutPanel.h"
#include "views/AppSelectionView.h"
#include "views/CommandButton.h"
#include "views/FooterBar.h"
#include "views/GuardToggle.h"
#include "views/GuardedAppRow.h"
#include "views/GuardedAppsListView.h"
#include "views/SettingsMenuButton.h"
#include "views/SettingsView.h"
#include "views/SettingsWiring.h"
#include "views/SheetHost.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QtTest>

namespace {

// One made-up application. The id names both its desktop entry and its icon file, the name
// supplies the letter drawn on the icon, and the colour is the middle tone of the icon's gradient.
struct Sample {
    const char* id;
    const char* name;
    QColor colour;
};

// The tests refer to these entries by id in plain strings, so renaming one here means changing the
// guarded lists below as well. manyAppsWithHoverAndDrop guards all eight.
const Sample samples[] = {
    {"org.example.Mail", "Mail", QColor(0x3d, 0x8b, 0xfd)},
    {"org.example.Chat", "Chat", QColor(0x34, 0xc7, 0x59)},
    {"org.example.Passwords", "Passwords", QColor(0xaf, 0x52, 0xde)},
    {"org.example.Banking", "Banking", QColor(0xff, 0x9f, 0x0a)},
    {"org.example.Notes", "Notes", QColor(0xff, 0xd6, 0x0a)},
    {"org.example.Calendar", "Calendar", QColor(0xff, 0x3b, 0x30)},
    {"org.example.Photos", "Photos", QColor(0x5a, 0xc8, 0xfa)},
    {"org.example.Terminal", "Terminal", QColor(0x8e, 0x8e, 0x93)},
};

}  // namespace

// Each test builds its own fixture, puts the fakes into the wanted state, shows the window and
// saves one or more pictures. The tests share nothing but the folders set up in initTestCase, so
// each can be run alone. The number that starts a file name keeps the pictures in a fixed order.
class TestScreenshots : public QObject {
    Q_OBJECT

    QTemporaryDir temp_;
    // Empty until initTestCase has run; save and makeIcon both build their paths on the folders
    // chosen there.
    QString outDir_;
    QString iconDir_;

    // A rounded square with the application's initial, as an icon file would be.
    QString makeIcon(const Sample& s) {
        QImage image(128, 128, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so it is cleared first; the corners outside the
        // rounded square stay transparent.
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, 0, 128);
        // The gradient runs from top to bottom: lighter(120) is 20 percent brighter than the
        // sample's colour, darker(115) divides its brightness by 1.15.
        g.setColorAt(0, s.colour.lighter(120));
        g.setColorAt(1, s.colour.darker(115));
        p.setBrush(g);
        p.setPen(Qt::NoPen);
        // A margin of 4 on each side of the 128 pixel image leaves a square of 120, with corners
        // of radius 28.
        p.drawRoundedRect(QRectF(4, 4, 120, 120), 28, 28);
        QFont f;
        f.setPixelSize(64);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        // Only the first letter is drawn, so "Mail" gives "M"; Mail and Music would look alike but
        // for the colour, and Music gets no icon here.
        p.drawText(QRect(0, 0, 128, 128), Qt::AlignCenter, QString::fromLatin1(s.name).left(1));
        // The painter would otherwise stay active on the image until the function returns, which
        // is after the image is written.
        p.end();
        const QString path = iconDir_ + '/' + s.id + ".png";
        image.save(path);
        return path;
    }

    // Installs eleven applications: the eight samples, each with an Icon line pointing at a
    // freshly drawn file, and three without an Icon line, so that the pictures also cover entries
    // that name no icon.
    void addSamples(ViewsFixture& f) {
        for (const Sample& s : samples)
            f.addApp(s.id, s.name, "/usr/share/applications", "Icon=" + makeIcon(s).toUtf8() + "\n");
        f.addApp("org.example.Editor", "Text Editor", "/home/user/.local/share/applications");
        f.addApp("org.example.Music", "Music", "/usr/share/applications");
        // Both the name and the folder are long on purpose, to show how a row copes with text
        // wider than the window.
        f.addApp("org.example.LongName", "An application with a rather long name that will not fit",
                 "/opt/some/deeply/nested/vendor/folder/share/applications");
    }

    void setUpFolders(ViewsFixture& f) {
        // These are the same three folders that addSamples puts its entries in; an application
        // added under another folder needs that folder listed here too. Every test calls this
        // before the window is shown.
        f.folders.folderList = {"/home/user/.local/share/applications", "/usr/share/applications",
                                "/opt/some/deeply/nested/vendor/folder/share/applications"};
        addSamples(f);
    }

    // Fields other than these two keep their defaults; settingsApprovalNote sets a further one on
    // the result.
    static SharedState guarding(const QStringList& ids, bool on) {
        SharedState s;
        s.guardedBundleIDs = ids;
        s.guardEnabled = on;
        return s;
    }

    // The window as the program builds it: with the settings (gear, popover, tip sheet).
    static ContentView& show(ViewsFixture& f) {
        ContentView& v = f.show();
        // The link handler does nothing, so no test can open a browser through the settings.
        wireSettings(v, f.service(), [](const QUrl&) {});
        return v;
    }

    // QVERIFY returns only from the function it stands in. When a picture fails here the test is
    // marked as failed, but the calling test goes on with its next line.
    void save(QWidget& w, const QString& name) {
        QTest::qWait(450);  // let the icon and switch animations finish
        QApplication::processEvents();
        // grab renders the widget and its children without reading the screen. With a scale factor
        // of 2 a widget of 380 by 520 gives 760 by 1040 pixels.
        const QImage image = w.grab().toImage();
        QVERIFY(!image.isNull());
        QVERIFY(image.save(outDir_ + '/' + name + ".png"));
    }

private slots:
    void initTestCase() {
        // An unset variable and an empty one read the same, and both lead to the temporary folder.
        // That folder is deleted with the test object, so pictures outlast the run only when the
        // variable names a folder.
        outDir_ = qEnvironmentVariable("VELMORA_ARTEFACTS");
        if (outDir_.isEmpty())
            outDir_ = temp_.path() + "/shots";
        // QImage::save does not create folders, so this must exist before the first picture.
        QDir().mkpath(outDir_);
        iconDir_ = temp_.path() + "/icons";
        QDir().mkpath(iconDir_);
    }

    void guardOff() {
        ViewsFixture f(guarding({"org.example.Mail", "org.example.Chat", "org.example.Passwords"}, false));
        setUpFolders(f);
        save(show(f), "01-guard-off");
    }

    void guardOnAllHidden() {
        ViewsFixture f(guarding({"org.example.Mail", "org.example.Chat", "org.example.Passwords"}, true));
        setUpFolders(f);
        f.fx.runVisible("org.example.Mail", 11);
        save(show(f), "02-guard-on-all-hidden");
    }

    void guardOnSomeVisible() {
        ViewsFixture f(
            guarding({"org.example.Mail", "org.example.Chat", "org.example.Passwords", "org.example.Banking"}, true));
        setUpFolders(f);
        // Set before the window is shown, so that hiding fails from the start. Mail and Chat stay
        // visible, while Passwords and Banking are guarded but not running: two of the four
        // guarded applications are in view.
        f.fx.workspace.refusesToHide = true;
        f.fx.runVisible("org.example.Mail", 11);
        f.fx.runVisible("org.example.Chat", 12);
        save(show(f), "03-guard-on-some-visible");
    }

    void emptyList() {
        ViewsFixture f;
        setUpFolders(f);
        save(show(f), "04-empty-list");
    }

    void errorBanner() {
        ViewsFixture f(guarding({"org.example.Mail", "org.example.Chat"}, false));
        setUpFolders(f);
        // The fake only holds this text; it comes into play when setLaunchAtLogin below tries to
        // register the login item.
        f.fx.loginItem.registerError = QStringLiteral(
            "The autostart folder ~/.config/autostart could not be written: permission denied, and a second "
            "reason that makes this message long enough to need more than two lines in the banner");
        ContentView& v = show(f);
        f.service().setLaunchAtLogin(true);
        save(v, "05-error-banner");
    }

    void cannotHide() {
        ViewsFixture f(guarding({"org.example.Mail", "org.example.Chat"}, true));
        setUpFolders(f);
        f.fx.workspace.hidingAllowed = false;
        save(show(f), "06-cannot-hide");
    }

    // GNOME without the extension running: each step the window offers.
    void gnomeExtensionSteps_data() {
        // The enum travels through the table as an int and is cast back to HidingSetup in the
        // test.
        QTest::addColumn<int>("setup");
        QTest::addColumn<QString>("name");
        QTest::newRow("install") << int(HidingSetup::Install) << "06b-gnome-needs-extension";
        QTest::newRow("log out") << int(HidingSetup::LogOutAndIn) << "06c-gnome-log-out-once";
        QTest::newRow("untested version") << int(HidingSetup::UntestedShell) << "06d-gnome-untested-version";
    }
    void gnomeExtensionSteps() {
        QFETCH(int, setup);
        QFETCH(QString, name);
        ViewsFixture f(guarding({"org.example.Mail", "org.example.Chat"}, true));
        setUpFolders(f);
        f.fx.workspace.hidingAllowed = false;
        // The reason is the same for all three rows; only the setup step differs, so any
        // difference between the pictures comes from that step.
        f.fx.workspace.reason = QStringLiteral("Window hiding on GNOME needs the Velmora Shell extension.");
        f.fx.workspace.setup = HidingSetup(setup);
        save(show(f), name);
    }

    void disableSheet() {
        ViewsFixture f(guarding({"org.example.Mail", "org.example.Chat"}, true));
        setUpFolders(f);
        ContentView& v = show(f);
        // The Guard is on, so this click asks to turn it off, and the sheet must appear.
        v.footer()->guardToggle()->click();
        QVERIFY(v.disableGuardSheet());
        save(v, "07-disable-guard-sheet");
    }

    void quitProtectionSheet() {
        ViewsFixture f(guarding({"org.example.Mail"}, true));
        setUpFolders(f);
        ContentView& v = show(f);
        v.appQuitProtectionChangeRequested(true);
        QVERIFY(v.appQuitProtectionSheet());
        save(v, "08-app-quit-protection-sheet");
    }

    void picker() {
        ViewsFixture f(guarding({"org.example.Chat"}, false));
        setUpFolders(f);
        ContentView& v = show(f);
        v.footer()->addButton()->click();
        QVERIFY(v.appPickerSheet());
        save(v, "09-picker");
        // The same window goes on from the first picture: the picker is still open, and the
        // letters typed next are the only change between 09 and 10.
        auto* picker = qobject_cast<AppSelectionView*>(v.appPickerSheet()->sheet());
        QTest::keyClicks(picker->searchField(), "pa");
        save(v, "10-picker-search");
    }

    void manyAppsWithHoverAndDrop() {
        QStringList ids;
        for (const Sample& s : samples)
            ids << s.id;
        // No entry was added for org.gone.Uninstalled, so the list also shows a guarded id whose
        // application is not installed. With the eight samples this makes ten ids.
        ids << "org.example.LongName"
            << "org.gone.Uninstalled";
        ViewsFixture f(guarding(ids, true));
        setUpFolders(f);
        ContentView& v = show(f);
        QApplication::processEvents();
        if (GuardedAppRow* row = v.guardedAppsList()->row("org.example.Chat")) {
            // Hover is set directly, since no real pointer is over the window. The row and its
            // button each keep their own hover state.
            row->setHovered(true);
            row->removeButton()->setHovered(true);
        }
        v.footer()->prepButton()->setHovered(true);
        save(v, "11-long-list-hover");
        // Nothing resets the hover states, so picture 12 shows them together with the drop
        // highlight.
        v.guardedAppsList()->setDropTargeted(true);
        save(v, "12-drop-highlight");
    }

    void settingsPopover() {
        ViewsFixture f(guarding({"org.example.Mail", "org.example.Chat"}, true));
        setUpFolders(f);
        ContentView& v = show(f);
        QTest::mouseClick(v.settingsButton(), Qt::LeftButton);
        QVERIFY(v.settingsPopover());
        save(v, "13-settings-popover");
    }

    // The login item waits for the user's approval: the note under "Open at login" (in a
    // window tall enough for the whole panel).
    void settingsApprovalNote() {
        // The stored wish says to open at login while the fake entry reports SwitchedOff; this
        // disagreement is what brings up the note.
        SharedState stored = guarding({"org.example.Mail"}, false);
        stored.launchAtLogin = true;
        ViewsFixture f(stored);
        setUpFolders(f);
        f.fx.loginItem.currentStatus = AutostartEntry::SwitchedOff;
        ContentView& v = show(f);
        v.resize(380, 720);
        // The status is read again before the popover opens, so the panel is built with the
        // service already knowing of it.
        f.service().refreshLaunchAtLoginStatus();
        QTest::mouseClick(v.settingsButton(), Qt::LeftButton);
        auto* panel = v.settingsPopover()->findChild<SettingsView*>();
        // isVisibleTo asks whether the note would show once the panel does, so the answer does not
        // depend on the panel being on screen.
        QVERIFY(panel && panel->approvalNote()->isVisibleTo(panel));
        save(v, "14-settings-approval-note");
    }

    void oneTimeTipCard() {
        ViewsFixture f(guarding({"org.example.Mail"}, false));
        setUpFolders(f);
        ContentView& v = show(f);
        // The card as the window shows it while the tip sheet is open; nothing dismisses it here
        // (without the helper beside the test it would hand the page to the browser and close).
        auto* card = new OneTimeTipWindowCard(nullptr, SupportConfig::standard(), [](const QUrl&) {});
        SheetHost::present(&v, card);
        save(v, "15-one-time-tip-card");
    }

    void trayMenu() {
        ViewsFixture f(guarding({"org.example.Mail", "org.example.Chat"}, true));
        setUpFolders(f);
        f.fx.service->start();
        FakeShellPlatform platform;
        WindowLifecycleManager windows(platform);
        VelmoraStatusMenu menu(*f.fx.service, windows, [] {});
        // The menu is never popped up, so it is given its natural size here before it is grabbed.
        menu.menu()->adjustSize();
        save(*menu.menu(), "16-tray-menu");
    }

    void aboutDialog() {
        AboutPanel* about = showAboutPanel();
        QVERIFY(about);
        save(*about, "17-about");
        about->close();
    }
};

// A main of its own takes the place of QTEST_MAIN because the scale factor must be in the
// environment before QApplication is constructed.
int main(int argc, char** argv) {
    // Twice the pixels, as on a high-density screen: shows that everything stays sharp.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    // As the program starts: its name and version (the About dialog shows them) and its dark
    // appearance (the tray menu, the About dialog and standard buttons follow it).
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    DarkAppearance::apply();
    // Created after the application and destroyed before it, as its tests make widgets. The result
    // of qExec is the exit code: 0 when every test passed. A test name on the command line, such
    // as picker, runs that one alone, still after initTestCase.
    TestScreenshots test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_screenshots.moc"
