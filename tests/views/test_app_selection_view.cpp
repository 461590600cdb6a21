#include "ViewsFixture.h"
#include "catalog/AppIcon.h"
#include "catalog/AppIconLoader.h"
#include "files/LinuxApplicationFolders.h"
#include "views/AppSelectionView.h"
#include "views/TextButton.h"

#include <sys/stat.h>

#include "theme/Theme.h"

#include <QAccessible>
#include <QLineEdit>
#include <QListView>
#include <QtTest>

namespace {

// The third member is the icon, left at its default here because these rows are compared by id.
AppModel app(const QString& id, const QString& name, const QString& path) { return AppModel{id, name, {}, path}; }

// Keeps the list order, so comparing the result checks the order of the rows as well as their
// presence.
QStringList ids(const QList<AppModel>& apps) {
    QStringList out;
    for (const AppModel& a : apps)
        out << a.id;
    return out;
}

// The entries differ in ways the searches rely on: "oo" occurs in Chat Room and Tool, a space
// occurs in one name alone, and Tool's id has the text "com.vendor" while its path does not.
const QList<AppModel> scanned = {
    app("org.a.Mail", "Mail", "/usr/share/applications/org.a.Mail.desktop"),
    app("org.b.Chat", "Chat Room", "/usr/share/applications/org.b.Chat.desktop"),
    app("com.vendor.Tool", "Tool", "/opt/vendor/applications/vendor-tool.desktop"),
    app("org.c.Editor", "Éditeur", "/home/u/.local/share/applications/org.c.Editor.desktop"),
};

}  // namespace

class TestAppSelectionView : public QObject {
    Q_OBJECT
private slots:
    void availabilityAndSearch_data() {
        QTest::addColumn<QStringList>("guarded");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("expected");

        const QStringList all = ids(scanned);
        QTest::newRow("nothing guarded, no search") << QStringList{} << "" << all;
        QTest::newRow("guarded never listed")
            << QStringList{"org.b.Chat"} << "" << QStringList{"org.a.Mail", "com.vendor.Tool", "org.c.Editor"};
        QTest::newRow("guarded never listed, even when searched")
            << QStringList{"org.b.Chat"} << "chat" << QStringList{};
        QTest::newRow("name in another case") << QStringList{} << "MAIL" << QStringList{"org.a.Mail"};
        QTest::newRow("folder in the path") << QStringList{} << "/opt" << QStringList{"com.vendor.Tool"};
        QTest::newRow("path folder shared by many")
            << QStringList{} << "/usr/share" << QStringList{"org.a.Mail", "org.b.Chat"};
        QTest::newRow("identifier is not searched") << QStringList{} << "com.vendor" << QStringList{};
        QTest::newRow("one space is a real search") << QStringList{} << " " << QStringList{"org.b.Chat"};
        QTest::newRow("not trimmed") << QStringList{} << " mail" << QStringList{};
        QTest::newRow("marks are not ignored") << QStringList{} << "editeur" << QStringList{};
        QTest::newRow("marks in another case") << QStringList{} << "ÉDITEUR" << QStringList{"org.c.Editor"};
        QTest::newRow("everything guarded") << all << "" << QStringList{};
        QTest::newRow("no match") << QStringList{} << "zzz" << QStringList{};
    }

    void availabilityAndSearch() {
        QFETCH(QStringList, guarded);
        QFETCH(QString, search);
        QFETCH(QStringList, expected);
        // Tests the functions without a widget: guarded ids are taken out first, then the search
        // runs on what is left.
        QCOMPARE(ids(filteredApps(availableApps(scanned, guarded), search)), expected);

        // The view shows the same rows, and follows the service's guarded list.
        ViewsFixture f;
        f.service().start();
        for (const QString& id : guarded)
            f.service().addGuardedBundleID(id);
        // The picker gets the full list, not the filtered one, so it has to leave out the guarded
        // ids itself by asking the service.
        AppSelectionView picker(f.service(), f.folders, scanned);
        picker.setSearchText(search);
        QCOMPARE(ids(picker.shownApps()), expected);
    }

    void typingFiltersAndReturnAddsTheFirstMatch() {
        ViewsFixture f;
        f.service().start();
        AppSelectionView picker(f.service(), f.folders, scanned);
        int dismissed = 0;
        picker.dismiss = [&] { ++dismissed; };
        picker.show();
        QTest::keyClicks(picker.searchField(), "oo");
        QCOMPARE(ids(picker.shownApps()), (QStringList{"org.b.Chat", "com.vendor.Tool"}));
        // The key goes to the search field, which keeps focus, so the field has to pass Down on to
        // the list. The selection ends on row 1, Tool, and Return adds that row instead of Chat
        // Room in row 0.
        QTest::keyClick(picker.searchField(), Qt::Key_Down);
        QTest::keyClick(picker.searchField(), Qt::Key_Return);
        QCOMPARE(f.service().guardedBundleIDs(), QStringList{"com.vendor.Tool"});
        QCOMPARE(dismissed, 1);
    }

    void clickingARowAddsOneAndCloses() {
        ViewsFixture f;
        f.service().start();
        AppSelectionView picker(f.service(), f.folders, scanned);
        int dismissed = 0;
        // The callback just counts and does not close anything, so the picker stays usable for the
        // "Done" click further down.
        picker.dismiss = [&] { ++dismissed; };
        picker.resize(380, 520);
        picker.show();
        // The row rectangle asked for below depends on a laid-out list, so the window has to be
        // exposed first.
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        QListView* list = picker.listView();
        const QRect second = list->visualRect(list->model()->index(1, 0));
        // visualRect answers in viewport coordinates, so the click must go to the viewport and not
        // to the list widget around it. Row 1 is Chat Room.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(f.service().guardedBundleIDs(), QStringList{"org.b.Chat"});
        QCOMPARE(dismissed, 1);
        // "Done" closes without touching the list.
        QTest::mouseClick(picker.doneButton(), Qt::LeftButton);
        QCOMPARE(dismissed, 2);
        QCOMPARE(f.service().guardedBundleIDs(), QStringList{"org.b.Chat"});
    }

    void otherApplication_data() {
        QTest::addColumn<QString>("chosen");  // empty: cancelled
        QTest::addColumn<QStringList>("guarded");
        QTest::addColumn<int>("dismissed");
        QTest::newRow("cancelled") << "" << QStringList{} << 0;
        QTest::newRow("not an entry") << "/home/u/notes.txt" << QStringList{} << 0;
        QTest::newRow("entry that is no application") << "/sys1/applications/link.desktop" << QStringList{} << 0;
        QTest::newRow("missing file") << "/sys1/applications/gone.desktop" << QStringList{} << 0;
        QTest::newRow("an application") << "/sys1/applications/org.x.Viewer.desktop" << QStringList{"org.x.Viewer"}
                                        << 1;
    }

    void otherApplication() {
        QFETCH(QString, chosen);
        QFETCH(QStringList, guarded);
        QFETCH(int, dismissed);
        ViewsFixture f;
        // This app is not in the scanned list, so its id can reach the service only by reading the
        // chosen file.
        f.addApp("org.x.Viewer", "Viewer");
        f.folders.add("/sys1/applications/link.desktop", "[Desktop Entry]\nType=Link\nName=Site\nURL=https://x\n");
        f.folders.add("/home/u/notes.txt", "hello");
        f.service().start();
        AppSelectionView picker(f.service(), f.folders, scanned);
        int closed = 0;
        picker.dismiss = [&] { ++closed; };
        AppFileDialogSettings asked;
        // Takes the place of the file dialog: it keeps the settings it was asked with for the
        // checks below, and nullopt means the user cancelled.
        picker.chooseFile = [&](QWidget*, const AppFileDialogSettings& s) -> std::optional<QUrl> {
            asked = s;
            if (chosen.isEmpty())
                return std::nullopt;
            return QUrl::fromLocalFile(chosen);
        };
        picker.otherButton()->click();
        QCOMPARE(asked.acceptLabel, QStringLiteral("Add"));
        QCOMPARE(asked.message, QStringLiteral("Choose an app to add to the guarded list."));
        // The chosen file is read on a worker thread; a file that is no application changes
        // nothing once read (a known application, guarded after it, marks that moment).
        if (guarded.isEmpty()) {
            picker.chooseFile = [](QWidget*, const AppFileDialogSettings&) -> std::optional<QUrl> {
                return QUrl::fromLocalFile("/sys1/applications/org.x.Viewer.desktop");
            };
            picker.otherButton()->click();
            QTRY_COMPARE(f.service().guardedBundleIDs(), QStringList{"org.x.Viewer"});
            // Two picks were made but one dismissal is counted, so the first pick, which added
            // nothing, left the picker open.
            QCOMPARE(closed, 1);
            return;
        }
        QTRY_COMPARE(f.service().guardedBundleIDs(), guarded);
        // Compared without polling, so the picker must dismiss in the same step in which it guards
        // the app.
        QCOMPARE(closed, dismissed);
    }

    // An entry whose Icon names a FIFO, in the picker on screen: the window keeps answering, the
    // row is drawn again once the icon was given up, and it shows the generic icon.
    void iconNamingAFifo() {
        QTemporaryDir dir;
        const QString fifo = dir.filePath("icon.png");
        // Opening a FIFO for reading blocks until something opens it for writing, and nothing does
        // here. A plain read on the GUI thread would therefore freeze the window.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const LinuxApplicationFolders files;
        // Declared before the picker so that it is destroyed after it, because the icons below are
        // made with its address.
        AppIconLoader loader(files);
        ViewsFixture f;
        f.service().start();
        AppSelectionView picker(f.service(), f.folders,
                                {AppModel{"org.x.Fifo", "Fifo", appIcon(fifo, &loader), "/x/org.x.Fifo.desktop"},
                                 AppModel{"org.x.Plain", "Plain", genericAppIcon(&loader), "/x/org.x.Plain.desktop"}});
        picker.resize(380, 420);
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        // Polling keeps the event loop turning while the loader gives up on the FIFO.
        QTRY_VERIFY(loader.isIdle());
        QTest::keyClicks(picker.searchField(), "fi");  // the window still takes input
        QCOMPARE(ids(picker.shownApps()), QStringList{"org.x.Fifo"});
        // Two Backspaces undo the two typed letters, which brings the Plain row back for the
        // comparison.
        QTest::keyClick(picker.searchField(), Qt::Key_Backspace);
        QTest::keyClick(picker.searchField(), Qt::Key_Backspace);
        // Both rows now draw the same generic icon (the theme's, or the program's own image).
        QListView* list = picker.listView();
        QCoreApplication::processEvents();
        const QImage shot = list->viewport()->grab().toImage();
        const QRect first = list->visualRect(list->model()->index(0, 0));
        const QRect second = list->visualRect(list->model()->index(1, 0));
        // The same point, 34 right of and 24 below the row's top left corner, is sampled in both
        // rows.
        const QPoint iconCentre(18 + 16, 8 + 16);
        QCOMPARE(shot.pixelColor(first.topLeft() + iconCentre), shot.pixelColor(second.topLeft() + iconCentre));
        // Without this check two blank rows would also compare equal, and the test would pass with
        // no icon drawn.
        QVERIFY(shot.pixelColor(first.topLeft() + iconCentre) != Theme::background());
    }

    void fileDialogStartsInTheFirstSystemFolder() {
        FakeApplicationFolders folders;
        // Uses the real home path so that the first folder counts as the user's own on whatever
        // machine runs the test.
        const QString home = QDir::homePath();
        folders.folderList = {home + "/.local/share/applications", "/usr/local/share/applications",
                              "/usr/share/applications"};
        folders.add("/usr/share/applications/a.desktop", appEntry("A"));  // /usr/local has none: missing
        const AppFileDialogSettings s = AppSelectionView::fileDialogSettings(folders);
        // The home folder is first in the list but goes to the sidebar, and the second folder is
        // missing, so the third becomes the start.
        QCOMPARE(s.startFolder, QStringLiteral("/usr/share/applications"));
        QCOMPARE(s.sidebarFolders, QStringList{home + "/.local/share/applications"});
        QVERIFY(s.nameFilter.contains("*.desktop"));
    }

    void accessibleControls() {
        ViewsFixture f;
        // The picker is not shown and the service is not started, so these texts must be set by
        // construction alone.
        AppSelectionView picker(f.service(), f.folders, scanned);
        QAccessibleInterface* other = QAccessible::queryAccessibleInterface(picker.otherButton());
        QCOMPARE(other->text(QAccessible::Name), QStringLiteral("Other"));
        QCOMPARE(other->text(QAccessible::Description), QStringLiteral("Choose an app from a file dialog"));
        QCOMPARE(other->role(), QAccessible::Button);
        QCOMPARE(picker.searchField()->placeholderText(), QStringLiteral("Search apps"));
        QVERIFY(!picker.doneButton()->toolTip().isEmpty());
    }
};

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestAppSelectionView)
#include "test_app_selection_view.moc"
