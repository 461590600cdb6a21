/*
 * Checks the list of guarded apps on its own, with no service behind it: which drops it takes and
 * reports, when row widgets exist, and how a row shows its path. The list is fed with setApps()
 * and answers through the callbacks onAddFromDrop and onRemove. Both drop reports and row building
 * wait for the event loop, so tests run processEvents() before they look at either. A list made
 * with false shows the same rows but accepts no changes.
 */
#include "catalog/AppIcon.h"
#include "views/GuardedAppRow.h"
#include "views/GuardedAppsListView.h"

#include <QAccessible>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QThread>
#include <QtTest>

namespace {

// Makes an app from an ID alone. The name is the part after the last dot, so "org.a.One" becomes
// "One", with the path /usr/share/applications/org.a.One.desktop unless another is given.
AppModel app(const QString& id, const QString& path = {}) {
    return AppModel{id, id.section('.', -1), genericAppIcon(),
                    path.isEmpty() ? "/usr/share/applications/" + id + ".desktop" : path};
}

}  // namespace

class TestGuardedAppsList : public QObject {
    Q_OBJECT
private slots:
    // Taking and reporting are separate decisions. A drop is taken when it has a local file, and
    // then only paths that count as desktop entries are reported.
    void drops_data() {
        QTest::addColumn<QList<QUrl>>("urls");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QStringList>("reported");  // local paths reaching onAddFromDrop

        const auto file = [](const char* p) { return QUrl::fromLocalFile(QString::fromUtf8(p)); };
        QTest::newRow("desktop entry") << QList<QUrl>{file("/usr/share/applications/mail.desktop")} << true
                                       << QStringList{"/usr/share/applications/mail.desktop"};
        QTest::newRow("text file, taken but not reported")
            << QList<QUrl>{file("/home/u/notes.txt")} << true << QStringList{};
        QTest::newRow("folder") << QList<QUrl>{file("/home/u/apps/")} << true << QStringList{};
        // The extension is matched by exact case, so neither spelling is reported.
        QTest::newRow("upper-case extension")
            << QList<QUrl>{file("/a/Mail.DESKTOP"), file("/a/Chat.Desktop")} << true << QStringList{};
        // Built from a URL string so that the slash is kept; the path is reported with the slash
        // still on it.
        QTest::newRow("trailing slash still counts")
            << QList<QUrl>{QUrl("file:///a/odd.desktop/")} << true << QStringList{"/a/odd.desktop/"};
        // A bare ".desktop" has no name before the dot, so it does not count as an entry.
        QTest::newRow("just the extension") << QList<QUrl>{file("/a/.desktop")} << true << QStringList{};
        QTest::newRow("several at once") << QList<QUrl>{file("/a/one.desktop"), file("/a/readme.md"),
                                                        file("/b/two.desktop")}
                                         << true << QStringList{"/a/one.desktop", "/b/two.desktop"};
        // The ending fits, but the address is not a local file, so the whole drop is refused.
        QTest::newRow("web address only")
            << QList<QUrl>{QUrl("https://example.org/x.desktop")} << false << QStringList{};
    }

    void drops() {
        QFETCH(QList<QUrl>, urls);
        QFETCH(bool, taken);
        QFETCH(QStringList, reported);
        GuardedAppsListView list(true);
        QStringList got;
        bool onMainThread = true;
        list.onAddFromDrop = [&](const QUrl& url) {
            got << url.path();
            // Once false, the flag stays false, so a single report from another thread is enough
            // to fail.
            onMainThread = onMainThread && QThread::currentThread() == qApp->thread();
        };
        QMimeData mime;
        mime.setUrls(urls);
        // The same rule, asked on its own, has to agree with what the list does with the drop.
        QCOMPARE(offersFileUrls(&mime), taken);
        QCOMPARE(list.dropMimeData(&mime), taken);
        QVERIFY(got.isEmpty());  // answered before anything is reported
        // Delivers the queued reports; before this, the list of received paths must still be
        // empty.
        QCoreApplication::processEvents();
        QCOMPARE(got, reported);
        QVERIFY(onMainThread);
    }

    void refusesEverythingWhenNotInteractive() {
        GuardedAppsListView list(false);
        bool called = false;
        list.onAddFromDrop = [&](const QUrl&) { called = true; };
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile("/a/one.desktop")});
        QVERIFY(!list.dropMimeData(&mime));
        // Marking the list as a drop target must not make it report anything either.
        list.setDropTargeted(true);
        QCoreApplication::processEvents();
        QVERIFY(!called);
        list.setApps({app("org.a.One")});
        list.resize(380, 300);
        list.show();
        QCoreApplication::processEvents();
        QVERIFY(list.row("org.a.One"));
        // The row itself is there, but it has no remove button: the pointer is null, so callers
        // have to check it.
        QVERIFY(!list.row("org.a.One")->removeButton());
    }

    void plainTextDoesNotTarget() {
        QMimeData mime;
        // Text that looks like a path is not a file URL, so it is not offered as a drop.
        mime.setText("/a/one.desktop");
        QVERIFY(!offersFileUrls(&mime));
    }

    void emptyStateAndRows() {
        GuardedAppsListView list(true);
        list.resize(380, 300);
        list.show();
        QVERIFY(list.showsEmptyState());
        list.setApps({app("org.a.One"), app("org.a.Two"), app("org.a.Three")});
        QVERIFY(!list.showsEmptyState());
        QCoreApplication::processEvents();
        QCOMPARE(list.builtRows().size(), 3);
        // Rows one after another, a 1-high separator between them.
        QCOMPARE(list.row("org.a.Two")->y(), GuardedAppRow::rowHeight + 1);
        // With rows 52 high and a separator of 1, each row starts 53 below the one before, so the
        // second has y 53.
        QCOMPARE(list.row("org.a.One")->height(), 52);
        list.setApps({});
        QVERIFY(list.showsEmptyState());
    }

    void rowsAreBuiltOnlyNearTheVisiblePart() {
        QList<AppModel> many;
        // Zero padding to three digits gives App000 to App499, so every ID has the same length.
        for (int i = 0; i < 500; ++i)
            many << app(QString("org.many.App%1").arg(i, 3, 10, QChar('0')));
        GuardedAppsListView list(true);
        list.resize(380, 300);
        list.show();
        list.setApps(many);
        QCoreApplication::processEvents();
        // A height of 300 holds about six rows of 53. The limit of 30 leaves room for some built
        // ahead, yet is far below 500.
        QVERIFY(list.builtRows().size() < 30);
        QVERIFY(!list.row("org.many.App400"));
        // Row 400 starts at 400 * 53 = 21200, so this scrolls it to the top of the visible part.
        // Its widget is built once events run.
        list.scrollArea()->verticalScrollBar()->setValue(400 * 53);
        QCoreApplication::processEvents();
        QVERIFY(list.row("org.many.App400"));
    }

    void removeReportsTheIdAndTheRowStays() {
        GuardedAppsListView list(true);
        list.resize(380, 300);
        list.show();
        list.setApps({app("org.a.One"), app("org.a.Two")});
        QCoreApplication::processEvents();
        QStringList removed;
        list.onRemove = [&](const QString& id) { removed << id; };
        RemoveButton* remove = list.row("org.a.Two")->removeButton();
        QCOMPARE(remove->toolTip(), QStringLiteral("Remove from guarded list"));
        // The name spoken contains the app's name, so the otherwise equal buttons of different
        // rows can be told apart.
        QCOMPARE(QAccessible::queryAccessibleInterface(remove)->text(QAccessible::Name), QStringLiteral("Remove Two"));
        QTest::mouseClick(remove, Qt::LeftButton);
        QCOMPARE(removed, QStringList{"org.a.Two"});
        // The list only reports the wish. The row stays until the owner calls setApps() without
        // that app, and here the callback merely records the ID.
        QVERIFY(list.row("org.a.Two"));
        QCOMPARE(remove->labelScale(), 1.0);
        remove->setHovered(true);
        QCOMPARE(remove->labelScale(), 1.1);
    }

    void longPathIsShortenedInTheMiddle() {
        GuardedAppsListView list(true);
        list.resize(380, 300);
        list.show();
        const QString path =
            "/opt/vendor/a/very/long/folder/name/that/goes/on/share/applications/org.vendor.Tool.desktop";
        list.setApps({app("org.vendor.Tool", path)});
        QCoreApplication::processEvents();
        GuardedAppRow* row = list.row("org.vendor.Tool");
        const QString shown = row->shownPath();
        // 0x2026 is the ellipsis character. Both ends of the path survive, the folder it starts in
        // and the file name.
        QVERIFY(shown.contains(QChar(0x2026)));
        QVERIFY(shown.startsWith("/opt/"));
        QVERIFY(shown.endsWith("Tool.desktop"));
        // The accessible description keeps the full path, so nothing is lost to the shortening.
        QCOMPARE(QAccessible::queryAccessibleInterface(row)->text(QAccessible::Description), path);
    }

    // Line and paragraph separators in an ID stay on the one path line, visibly, so two IDs that
    // differ only in one do not look alike.
    void separatorsInAnIdAreShownEscaped() {
        GuardedAppsListView list(true);
        list.resize(380, 300);
        list.show();
        const QString para = QStringLiteral("org.a") + QChar(0x2029) + QStringLiteral("b");
        const QString line = QStringLiteral("org.a") + QChar(0x2028) + QStringLiteral("b");
        // The ID is passed as the path too, so shownPath() shows the separator. Rows are still
        // looked up by the raw ID.
        list.setApps({app(para, para), app(line, line)});
        QCoreApplication::processEvents();
        // The expected text holds a backslash, a "u" and four digits as ordinary characters, not
        // the separator itself.
        QCOMPARE(list.row(para)->shownPath(), QStringLiteral("org.a\\u2029b"));
        QCOMPARE(list.row(line)->shownPath(), QStringLiteral("org.a\\u2028b"));
    }
};

QTEST_MAIN(TestGuardedAppsList)
#include "test_guarded_apps_list.moc"
