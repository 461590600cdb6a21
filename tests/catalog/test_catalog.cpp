/*
 * Checks the way from desktop entry files to what the windows show: records, names, order, ids
 * looked up again, and icons. Most tests fill a FakeApplicationFolders, run
 * scanInstalledApplications or build an ApplicationCatalog from its records, and compare ids,
 * names or paths. The icon tests use real files in temporary folders and must let the event loop
 * run, because AppIconLoader reads on its own thread. The two Linux tests overwrite environment
 * variables of the whole process; they are declared last, and Qt Test runs slots in the order of
 * declaration.
 */
#include "FakeApplicationFolders.h"
#include "catalog/AppIcon.h"
#include "catalog/AppIconLoader.h"
#include "catalog/AppModel.h"
#include "catalog/ApplicationCatalog.h"
#include "desktopfile/DesktopEntry.h"
#include "desktopfile/InstalledApplications.h"
#include "desktopfile/WindowMatcher.h"
#include "files/LinuxApplicationFolders.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>
#include <QMultiHash>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <unordered_set>

#include <sys/stat.h>

namespace {

// These are the folders of the fake's default list, where user comes first, then sys1, then sys2.
// Tests about which copy of an id wins depend on that order.
const QString sys1 = "/sys1/applications";
const QString sys2 = "/sys2/applications";
const QString user = "/home/applications";

QStringList names(const QList<AppModel>& apps) {
    QStringList out;
    for (const AppModel& app : apps)
        out << app.name;
    return out;
}

QStringList ids(const QList<AppModel>& apps) {
    QStringList out;
    for (const AppModel& app : apps)
        out << app.id;
    return out;
}

// The catalog as the windows get it: from the scan's records.
ApplicationCatalog catalogOf(const ApplicationFolders& folders) {
    return ApplicationCatalog(installedApplicationInfos(folders));
}

// Makes the parent folders first; section(0, -2) is the path without its last part. The file is
// flushed and closed when f goes out of scope, so it can be read as soon as this returns. A failed
// QVERIFY2 leaves this helper but not the test that called it.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(path.section('/', 0, -2));
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    f.write(bytes);
}

}  // namespace

// A slot ending in _data fills the table for the test of the same name, which then runs once for
// each row.
class TestCatalog : public QObject {
    Q_OBJECT

private slots:
    void missingUserFolder();
    void usersCopyWins();
    void usersCopyMasksTheId_data();
    void usersCopyMasksTheId();
    void catalogOrder();
    void equalNamesKeepTheirOrder();
    void insertionIndex();
    void naming_data();
    void naming();
    void onlyExactExtension();
    void entryFile_data();
    void entryFile();
    void entryFileReader();
    void subfolderIdentifiers();
    void resolveKeepsOrderAndRepeats();
    void resolveFindsUnlistedEntries();
    void addedEntries();
    void resolveRefusesPathLikeIds();
    void equalityIsById();
    void iconsAreLazy();
    void genericIconDraws();
    void themeIcons();
    void unreadableIconsFallBack_data();
    void unreadableIconsFallBack();
    void applicationInfos();
    void maskedApplicationIsStillRecognised();
    void linuxFoldersFromEnvironment();
    void linuxScanOverRealFiles();
};

void TestCatalog::missingUserFolder() {
    FakeApplicationFolders folders;
    folders.add(sys1 + "/a.desktop", appEntry("A"));
    folders.add(sys2 + "/b.desktop", appEntry("B"));
    const auto apps = scanInstalledApplications(folders);
    QCOMPARE(ids(apps), QStringList({"a", "b"}));
    // One listing for each folder in the list, including the user's, which holds nothing and
    // simply lists as empty.
    QCOMPARE(folders.listings, 3);
}

void TestCatalog::usersCopyWins() {
    FakeApplicationFolders folders;
    folders.add(user + "/org.x.Editor.desktop", appEntry("Editor (user copy)"));
    folders.add(sys2 + "/org.x.Editor.desktop", appEntry("Editor"));
    const auto apps = scanInstalledApplications(folders);
    QCOMPARE(apps.size(), 1);
    QCOMPARE(apps[0].path, user + "/org.x.Editor.desktop");
    QCOMPARE(apps[0].name, QString("Editor (user copy)"));
    // The list and a lookup by id must agree on the copy, so the same path is expected from the
    // catalog's records.
    QCOMPARE(catalogOf(folders).resolve({"org.x.Editor"}).at(0).path, user + "/org.x.Editor.desktop");
}

// The first entry of an id decides even when it takes the application away, as in every menu.
void TestCatalog::usersCopyMasksTheId_data() {
    QTest::addColumn<QByteArray>("usersCopy");
    QTest::addColumn<QString>("resolvedName");  // what the guarded list shows for the id
    // Of the four copies, the NoDisplay one alone still describes an application, so its own name
    // is shown. The others leave nothing to name, and the id itself stands in.
    QTest::newRow("Hidden=true") << QByteArray("[Desktop Entry]\nHidden=true\n") << "org.x.Secret";
    QTest::newRow("NoDisplay=true") << appEntry("My Secret", "NoDisplay=true\n") << "My Secret";
    QTest::newRow("not an application") << QByteArray("[Desktop Entry]\nType=Link\nName=Web\n") << "org.x.Secret";
    // The literal is split because the E of ELF would otherwise be read as another hex digit of
    // the escape. The length of 5 covers 0x7f, the three letters and 0x02.
    QTest::newRow("not a desktop entry") << QByteArray("\x7f"
                                                       "ELF\x02",
                                                       5)
                                         << "org.x.Secret";
}

void TestCatalog::usersCopyMasksTheId() {
    QFETCH(QByteArray, usersCopy);
    QFETCH(QString, resolvedName);
    FakeApplicationFolders folders;
    folders.add(user + "/org.x.Secret.desktop", usersCopy);
    folders.add(sys1 + "/org.x.Secret.desktop", appEntry("Secret"));
    // An unrelated entry shows that the masked id takes away just itself and does not stop the
    // scan.
    folders.add(sys1 + "/org.x.Other.desktop", appEntry("Other"));
    QCOMPARE(ids(scanInstalledApplications(folders)), QStringList({"org.x.Other"}));
    QCOMPARE(names(catalogOf(folders).resolve({"org.x.Secret"})), QStringList({resolvedName}));
}

void TestCatalog::catalogOrder() {
    FakeApplicationFolders folders;
    // The files are listed as 1, 2, 3, which is banana, Apple, cherry, so the expected order has
    // to come from sorting by name.
    folders.add(sys1 + "/1.desktop", appEntry("banana"));
    folders.add(sys1 + "/2.desktop", appEntry("Apple"));
    folders.add(sys1 + "/3.desktop", appEntry("cherry"));
    QCOMPARE(names(scanInstalledApplications(folders)), QStringList({"Apple", "banana", "cherry"}));
}

void TestCatalog::equalNamesKeepTheirOrder() {
    // apple, APPLE and Apple are equal when case is ignored, so ids 1, 2 and 4 must stay in the
    // order they came in while zeta moves from first to last. An unstable sort could shuffle them.
    QList<AppModel> apps{{"3", "zeta", {}, {}}, {"1", "apple", {}, {}}, {"2", "APPLE", {}, {}}, {"4", "Apple", {}, {}}};
    sortIntoCatalogOrder(apps);
    QCOMPARE(ids(apps), QStringList({"1", "2", "4", "3"}));
}

// The index is that of the first name sorting after the new one, so inserting there keeps the list
// in order and puts an equal name where a stable sort would. Both ends are valid results: 0, and
// the list's size, here 3.
void TestCatalog::insertionIndex() {
    const QList<AppModel> sorted{{"a", "Apple", {}, {}}, {"b", "banana", {}, {}}, {"c", "cherry", {}, {}}};
    QCOMPARE(catalogInsertionIndex(sorted, {"x", "BANANA", {}, {}}), 2);  // after its equal
    QCOMPARE(catalogInsertionIndex(sorted, {"x", "aardvark", {}, {}}), 0);
    QCOMPARE(catalogInsertionIndex(sorted, {"x", "date", {}, {}}), 3);
}

// The rows walk down the fallbacks: Name, then GenericName, then the id taken from the file's
// name, each in its translated form where the locale has one.
void TestCatalog::naming_data() {
    QTest::addColumn<QByteArray>("group");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");
    const QByteArray head = "[Desktop Entry]\nType=Application\n";
    QTest::newRow("Name") << head + "Name=Files\nGenericName=File Manager"
                          << "C"
                          << "Files";
    // No key is written for de_DE itself; the country and the encoding are dropped and the plain
    // language de matches.
    QTest::newRow("translated Name") << head + "Name=Files\nName[de]=Dateien"
                                     << "de_DE.UTF-8"
                                     << "Dateien";
    QTest::newRow("only GenericName") << head + "GenericName=File Manager"
                                      << "C"
                                      << "File Manager";
    QTest::newRow("translated GenericName") << head + "GenericName=File Manager\nGenericName[de]=Dateiverwaltung"
                                            << "de"
                                            << "Dateiverwaltung";
    // A Name key with nothing after it counts as no name, otherwise the row in the list would be
    // blank.
    QTest::newRow("empty Name") << head + "Name=\nGenericName=File Manager"
                                << "C"
                                << "File Manager";
    QTest::newRow("neither") << head << "C"
                             << "org.x.Files";
}

void TestCatalog::naming() {
    QFETCH(QByteArray, group);
    QFETCH(QString, locale);
    QFETCH(QString, expected);
    FakeApplicationFolders folders;
    folders.locale = locale;
    folders.add(sys1 + "/org.x.Files.desktop", group);
    const auto apps = scanInstalledApplications(folders);
    QCOMPARE(apps.size(), 1);
    QCOMPARE(apps[0].name, expected);
    QCOMPARE(apps[0].id, QString("org.x.Files"));
}

// Subfolders are read as menus read them: their entries are listed under a dashed ID.
void TestCatalog::onlyExactExtension() {
    FakeApplicationFolders folders;
    // The extension is compared with its case, so this file gives no entry even though its content
    // is a good one.
    folders.add(sys1 + "/Notes.DESKTOP", appEntry("Notes"));
    folders.add(sys1 + "/notes.desktop.bak", appEntry("Backup"));
    // This name and the next start with a dot, so the fake's own listing already leaves them out.
    folders.add(sys1 + "/.desktop", appEntry("No name"));
    folders.add(sys1 + "/.secret.desktop", appEntry("Hidden file"));
    folders.add(sys1 + "/kde4/okular.desktop", appEntry("Subfolder"));
    folders.add(sys1 + "/link.desktop", "[Desktop Entry]\nType=Link\nName=Web\nURL=http://x\n");
    folders.add(sys1 + "/nodisplay.desktop", appEntry("Helper", "NoDisplay=true\n"));
    folders.add(sys1 + "/notes.desktop", appEntry("Notes"));
    // The order is by name, not id: Notes comes before Subfolder, the name given to okular.
    QCOMPARE(ids(scanInstalledApplications(folders)), QStringList({"notes", "kde4-okular"}));
}

void TestCatalog::entryFile_data() {
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<QString>("id");  // empty: no record
    QTest::newRow("top level") << QUrl::fromLocalFile(sys1 + "/org.x.App.desktop") << "org.x.App";
    QTest::newRow("subfolder") << QUrl::fromLocalFile(sys1 + "/kde4/okular.desktop") << "kde4-okular";
    // With no application folder above it, the id is just the file's name without the extension;
    // drop is not made part of it.
    QTest::newRow("outside the folders") << QUrl::fromLocalFile("/tmp/drop/tool.desktop") << "tool";
    // NoDisplay keeps an entry out of menus but it can still be chosen by its file, whereas Hidden
    // means deleted and gives no record.
    QTest::newRow("not listed but an application") << QUrl::fromLocalFile(sys1 + "/helper.desktop") << "helper";
    QTest::newRow("hidden (deleted)") << QUrl::fromLocalFile(sys1 + "/gone.desktop") << "";
    QTest::newRow("link") << QUrl::fromLocalFile(sys1 + "/link.desktop") << "";
    QTest::newRow("missing") << QUrl::fromLocalFile(sys1 + "/nothere.desktop") << "";
    // The test puts a good entry under this name, so the extension alone is the reason for
    // refusing it.
    QTest::newRow("other extension") << QUrl::fromLocalFile(sys1 + "/org.x.App.txt") << "";
    QTest::newRow("not a file url") << QUrl("https://example.org/a.desktop") << "";
}

void TestCatalog::entryFile() {
    QFETCH(QUrl, url);
    QFETCH(QString, id);
    FakeApplicationFolders folders;
    folders.add(sys1 + "/org.x.App.desktop", appEntry("App"));
    folders.add(sys1 + "/org.x.App.txt", appEntry("App"));
    folders.add(sys1 + "/kde4/okular.desktop", appEntry("Okular"));
    folders.add("/tmp/drop/tool.desktop", appEntry("Tool"));
    folders.add(sys1 + "/helper.desktop", appEntry("Helper", "NoDisplay=true\n"));
    folders.add(sys1 + "/gone.desktop", appEntry("Gone", "Hidden=true\n"));
    folders.add(sys1 + "/link.desktop", "[Desktop Entry]\nType=Link\nName=Web\n");
    const auto app = appModelForEntryFile(url, folders);
    // No record becomes a null QString, which Qt treats as equal to the empty id in the table.
    QCOMPARE(app ? app->id : QString(), id);
    // The record points at the very file that was given, also when that file lies outside the
    // folders.
    if (app)
        QCOMPARE(app->path, url.toLocalFile());
}

// Dropped and chosen files are read off the main thread; the answers come back in order.
void TestCatalog::entryFileReader() {
    FakeApplicationFolders folders;
    folders.add(sys1 + "/org.x.App.desktop", appEntry("App"));
    EntryFileReader reader(folders);
    QStringList answers;
    // The missing file sits between two good ones, so an answer that was dropped or came early
    // would show in the list.
    for (const char* name : {"org.x.App.desktop", "missing.desktop", "org.x.App.desktop"}) {
        // The callbacks write to a local list by reference; it is compared once the reader is
        // idle.
        reader.read(QUrl::fromLocalFile(sys1 + '/' + name), nullptr,
                    [&](std::optional<AppModel> app) { answers << (app ? app->name : QString("-")); });
    }
    QVERIFY(answers.isEmpty());  // nothing answers before the event loop runs
    QTRY_VERIFY(reader.isIdle());
    QCOMPARE(answers, QStringList({"App", "-", "App"}));
}

void TestCatalog::subfolderIdentifiers() {
    FakeApplicationFolders folders;
    folders.add(sys2 + "/kde4/okular.desktop", appEntry("Okular"));
    // Slashes turn into dashes and dashes stay, so a/b-c/d.desktop becomes a-b-c-d. Such an id
    // cannot be turned back into one path by its text.
    folders.add(sys2 + "/a/b-c/d.desktop", appEntry("Deep"));
    // This file and kde4/kate.desktop below both come out as kde4-kate, so folder order has to
    // decide between them.
    folders.add(sys1 + "/kde4-kate.desktop", appEntry("Kate top"));
    folders.add(user + "/kde4/kate.desktop", appEntry("Kate nested"));
    const auto apps = catalogOf(folders).resolve({"kde4-okular", "a-b-c-d", "kde4-kate", "kde4-nothing"});
    QCOMPARE(apps[0].path, sys2 + "/kde4/okular.desktop");
    QCOMPARE(apps[1].path, sys2 + "/a/b-c/d.desktop");
    // The user's folder comes first, nested or not.
    QCOMPARE(apps[2].path, user + "/kde4/kate.desktop");
    QCOMPARE(apps[3].path, QString("kde4-nothing"));  // a placeholder
}

void TestCatalog::resolveKeepsOrderAndRepeats() {
    const auto info = [](const QString& id, const QString& name, const QString& path) {
        DesktopAppInfo i;
        i.id = id;
        i.name = name;
        i.path = path;
        return i;
    };
    // The scan names only an ID's deciding record; a record without a name is evidence only.
    const ApplicationCatalog catalog(
        {info("c", "C", "/c"), info("a", "A", "/a"), info("c", "C2", "/c2"), info("e", "", "/e")});
    // The answer has one application for each id asked, in the order asked, with repeats kept.
    // Callers can therefore pair ids and results by index.
    const auto apps = catalog.resolve({"c", "missing", "a", "c", "e"});
    QCOMPARE(ids(apps), QStringList({"c", "missing", "a", "c", "e"}));
    QCOMPARE(apps[0].name, QString("C"));  // the first record for an id wins
    QCOMPARE(apps[3].path, QString("/c"));
    QCOMPARE(apps[1].name, QString("missing"));
    // A placeholder carries its id as name and path, and has an icon, so a row can be drawn for it
    // like for any other.
    QCOMPARE(apps[1].path, QString("missing"));
    QVERIFY(!apps[1].icon.isNull());
    QCOMPARE(apps[4].name, QString("e"));
    // The list drops the second c and the nameless e, and sorts by name: A comes first although c
    // was the first record.
    QCOMPARE(names(catalog.listed()), QStringList({"A", "C"}));
}

void TestCatalog::resolveFindsUnlistedEntries() {
    FakeApplicationFolders folders;
    folders.add(sys1 + "/helper.desktop", appEntry("Helper", "NoDisplay=true\n"));
    folders.add(sys1 + "/gone.desktop", appEntry("Gone", "Hidden=true\n"));
    folders.add(sys2 + "/kde4/okular.desktop", appEntry("Okular"));
    const ApplicationCatalog catalog = catalogOf(folders);
    // Counted after the catalog is built, so the scan's own reads are left out and a read made by
    // resolve would show as a difference.
    const qsizetype reads = folders.readPaths.size();
    const auto apps = catalog.resolve({"helper", "gone", "kde4-okular"});
    QCOMPARE(folders.readPaths.size(), reads);  // resolving reads nothing
    // The NoDisplay entry keeps its name; the Hidden one is known by its id alone.
    QCOMPARE(names(apps), QStringList({"Helper", "gone", "Okular"}));
    QCOMPARE(apps[1].path, QString("gone"));  // a deleted entry is no installed application
    QCOMPARE(apps[2].id, QString("kde4-okular"));
}

// An entry from outside the folders joins the list in its sorted place; a known ID stays as the
// scan read it.
void TestCatalog::addedEntries() {
    FakeApplicationFolders folders;
    folders.add(sys1 + "/a.desktop", appEntry("Apple"));
    folders.add(sys1 + "/c.desktop", appEntry("Cherry"));
    ApplicationCatalog catalog = catalogOf(folders);
    catalog.add(AppModel{"b", "Banana", {}, "/tmp/b.desktop"});
    catalog.add(AppModel{"a", "Other apple", {}, "/tmp/a.desktop"});
    QCOMPARE(names(catalog.listed()), QStringList({"Apple", "Banana", "Cherry"}));
    // An added entry resolves like a scanned one and keeps the path it was added with.
    QCOMPARE(catalog.resolve({"b"}).at(0).path, QString("/tmp/b.desktop"));
    QVERIFY(catalog.contains("b"));
}

void TestCatalog::resolveRefusesPathLikeIds() {
    FakeApplicationFolders folders;
    // The fake does hold files where such ids could lead: /sys1/secret with .desktop added is this
    // one, and .hidden exists in sys1. A lookup that built paths from ids would answer Secret or
    // Hidden file.
    folders.add("/sys1/secret.desktop", appEntry("Secret"));
    folders.add(sys1 + "/.hidden.desktop", appEntry("Hidden file"));
    const QStringList hostile{"../secret", "/sys1/secret", ".hidden", "", "a-.-b"};
    const auto apps = catalogOf(folders).resolve(hostile);
    // Names equal to the ids, the empty one included, mean that each came back as a placeholder.
    QCOMPARE(names(apps), hostile);
}

void TestCatalog::equalityIsById() {
    const AppModel a{"org.x.A", "A", {}, "/one"};
    const AppModel sameId{"org.x.A", "Other", genericAppIcon(), "/two"};
    const AppModel other{"org.x.B", "A", {}, "/one"};
    QVERIFY(a == sameId);
    QVERIFY(a != other);
    // Equal values must hash alike or a set could hold both. QSet goes through qHash and
    // unordered_set through std::hash, so both containers are tried, and each must keep two of the
    // three.
    QCOMPARE(qHash(a), qHash(sameId));
    QCOMPARE(QSet<AppModel>({a, sameId, other}).size(), 2);
    QCOMPARE((std::unordered_set<AppModel>{a, sameId, other}.size()), size_t(2));
}

void TestCatalog::iconsAreLazy() {
    // The icon file appears only after the scan: a lazy icon still shows it when drawn.
    QTemporaryDir dir;
    const QString iconPath = dir.filePath("late.png");
    FakeApplicationFolders folders;
    folders.add(sys1 + "/late.desktop", appEntry("Late", "Icon=" + iconPath.toUtf8() + "\n"));
    // The entry lives in memory but its icon is a file on disk, so the loader is given the real
    // folders. They are declared before the loader and so outlive it.
    const LinuxApplicationFolders files;
    AppIconLoader loader(files);
    const auto apps = ApplicationCatalog(installedApplicationInfos(folders), &loader).listed();
    QCOMPARE(apps.size(), 1);

    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(iconPath));
    // Read on the loader's thread: nothing is drawn until it is ready.
    QCOMPARE(apps[0].icon.pixmap(16, 16).toImage().pixelColor(8, 8).alpha(), 0);
    // The macro asks for the pixmap again and again while events run, which lets the loader's
    // result arrive between tries.
    QTRY_COMPARE(apps[0].icon.pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
}

void TestCatalog::genericIconDraws() {
    // No loader is passed to any of these, so the icon must have its pixels at the first call,
    // with no event loop to wait for.
    for (const QIcon& icon : QList<QIcon>{genericAppIcon(), placeholderAppModel("x").icon,
                                          appIcon("no-such-icon-anywhere"), appIcon("/no/such/file.png")}) {
        QVERIFY(!icon.isNull());
        const QImage image = icon.pixmap(32, 32).toImage();
        QVERIFY(!image.isNull());
        QVERIFY(image.pixelColor(16, 16).alpha() > 0);
    }
}

namespace {

// An icon theme in a temporary folder, made QIcon's theme while it lives: "org.x.Viewer" is blue,
// the generic application icon green.
struct FixtureTheme {
    QTemporaryDir root;
    QString apps;
    // These two are set before the constructor's body runs, so they hold the theme settings as
    // they were before the fixture changed them.
    QStringList savedPaths = QIcon::themeSearchPaths();
    QString savedTheme = QIcon::themeName();

    FixtureTheme() {
        const QString theme = root.filePath("icons/fixture");
        apps = theme + "/32x32/apps";
        writeFile(theme + "/index.theme",
                  "[Icon Theme]\nName=Fixture\nDirectories=32x32/apps,16x16/apps,scalable/apps\n\n"
                  "[32x32/apps]\nSize=32\nType=Fixed\n\n[16x16/apps]\nSize=16\nType=Fixed\n\n"
                  "[scalable/apps]\nSize=48\nMinSize=8\nMaxSize=512\nType=Scalable\n");
        // Saving an image does not create folders, so both must exist before the icons are
        // written.
        QDir().mkpath(apps);
        QDir().mkpath(theme + "/16x16/apps");
        writeIcon(apps + "/org.x.Viewer.png", Qt::blue);
        writeIcon(theme + "/16x16/apps/org.x.Viewer.png", Qt::red);    // the wrong size
        writeIcon(theme + "/16x16/apps/org.x.Small.png", Qt::yellow);  // the only size
        // Green is what the tests below expect wherever an icon falls back to the generic one.
        writeIcon(apps + "/application-x-executable.png", Qt::green);
        // Most desktops ship their applications' icons only as SVG.
        writeFile(theme + "/scalable/apps/org.x.Vector.svg",
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"48\" height=\"48\">"
                  "<rect width=\"48\" height=\"48\" fill=\"#00ffff\"/></svg>");
        QIcon::setThemeSearchPaths({root.filePath("icons")});
        QIcon::setThemeName("fixture");
    }
    // This body runs before root is destroyed, so QIcon stops using the folder before it is
    // deleted.
    ~FixtureTheme() {
        QIcon::setThemeName(savedTheme);
        QIcon::setThemeSearchPaths(savedPaths);
    }
    // Every image is 32 by 32 pixels whatever folder it goes to, so the colour is what tells which
    // file was picked.
    static void writeIcon(const QString& path, Qt::GlobalColor colour) {
        QImage image(32, 32, QImage::Format_ARGB32);
        image.fill(colour);
        QVERIFY(image.save(path));
    }
};

// The first pixmap call is made just to start the read, and its result is dropped; the second one
// sees what was loaded. If the loader does not become idle in time, the invalid colour returned
// equals none of the theme's colours and the caller's comparison fails.
QColor centreOnceRead(const QIcon& icon, AppIconLoader& loader) {
    icon.pixmap(32, 32);
    if (!QTest::qWaitFor([&] { return loader.isIdle(); }))
        return {};
    return icon.pixmap(32, 32).toImage().pixelColor(16, 16);
}

}  // namespace

void TestCatalog::themeIcons() {
    FixtureTheme theme;
    const LinuxApplicationFolders files;
    AppIconLoader loader(files);
    // Blue rather than red means that the folder for 32 pixels was chosen over the one for 16.
    QCOMPARE(centreOnceRead(appIcon("org.x.Viewer", &loader), loader), QColor(Qt::blue));
    QCOMPARE(centreOnceRead(appIcon("org.x.Viewer.png", &loader), loader), QColor(Qt::blue));  // a stray extension
    // The name is there without waiting for a read.
    QCOMPARE(appIcon("org.x.Viewer", &loader).name(), QString("org.x.Viewer"));
    QCOMPARE(centreOnceRead(appIcon("org.x.Small", &loader), loader), QColor(Qt::yellow));  // the closest size
    QCOMPARE(centreOnceRead(appIcon("org.x.Vector", &loader), loader), QColor(Qt::cyan));   // scalable only
    QCOMPARE(centreOnceRead(appIcon("org.x.Missing", &loader), loader), QColor(Qt::green));
    QCOMPARE(centreOnceRead(placeholderAppModel("x", &loader).icon, loader), QColor(Qt::green));
    // Appended to the theme's folder, this name would lead to the blue Viewer file. Green shows
    // that a name with slashes is not followed.
    QCOMPARE(centreOnceRead(appIcon("../fixture/32x32/apps/org.x.Viewer", &loader), loader), QColor(Qt::green));
}

// What others may have put under an icon's name is read only when it is a regular file within the
// cap, and never on the main thread: a FIFO cannot stop the program, and every such icon draws
// as the generic one.
void TestCatalog::unreadableIconsFallBack_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("inTheme");  // named by the theme rather than by path
    // Two ways of naming times five kinds gives ten rows, with titles such as "theme name: fifo".
    for (const bool inTheme : {false, true}) {
        const char* where = inTheme ? "theme name: " : "path: ";
        for (const char* kind : {"fifo", "oversized", "folder", "garbage", "missing"})
            QTest::newRow(qPrintable(QString(where) + kind)) << QString(kind) << inTheme;
    }
}

void TestCatalog::unreadableIconsFallBack() {
    QFETCH(QString, kind);
    QFETCH(bool, inTheme);
    FixtureTheme theme;
    // The file lies in the theme's folder for 32 pixels, so the same one is reached by its path
    // and by the theme name org.x.Planted.
    const QString path = theme.apps + "/org.x.Planted.png";
    // The kind "missing" matches no branch, so nothing is put at the path.
    if (kind == "fifo") {
        // Opening a pipe for reading normally blocks until someone writes to it, and nobody does
        // here.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == "oversized") {
        // One byte above the cap tests the limit at its edge. The size is checked afterwards
        // because writeFile does not report a short write.
        writeFile(path, QByteArray(AppIconLoader::maxFileSize + 1, 'x'));
        QVERIFY(QFileInfo(path).size() > AppIconLoader::maxFileSize);
    } else if (kind == "folder") {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == "garbage") {
        writeFile(path, "not an image at all");
    }
    const LinuxApplicationFolders files;
    AppIconLoader loader(files);
    const QIcon icon = appIcon(inTheme ? QString("org.x.Planted") : path, &loader);

    // Drawn in a window, as a row draws it: the first paint shows nothing and returns at once.
    struct Row : QWidget {
        QIcon icon;
        int paints = 0;
        // Counted after painting, so a count of 2 means that two paints have run to the end.
        void paintEvent(QPaintEvent*) override {
            QPainter painter(this);
            icon.paint(&painter, rect());
            ++paints;
        }
    } row;
    row.icon = icon;
    row.resize(32, 32);
    row.show();
    QVERIFY(QTest::qWaitForWindowExposed(&row));
    // The main thread goes on: a timer fires while the icon is read.
    bool ticked = false;
    // A timer of zero can fire only when control is back in the event loop; a main thread stuck on
    // the pipe would leave ticked false.
    QTimer::singleShot(0, &row, [&] { ticked = true; });
    QTRY_VERIFY(ticked);
    QTRY_VERIFY(loader.isIdle());
    // The loader asked the row to draw again once the icon was ready.
    QTRY_VERIFY(row.paints >= 2);
    // Green rather than transparent: a failed read must end in the generic icon, not in an empty
    // row.
    QCOMPARE(icon.pixmap(32, 32).toImage().pixelColor(16, 16), QColor(Qt::green));
}

void TestCatalog::applicationInfos() {
    FakeApplicationFolders folders;
    // With GNOME as the current desktop, the entry below marked OnlyShowIn=KDE is recorded but not
    // shown.
    folders.desktops = {"GNOME"};
    // appEntry has already written Exec=app, and the later Exec line is the one that counts. Its
    // quotes keep the space in the program, /usr/bin/x term, and the argument -e is left off.
    folders.add(sys1 + "/org.x.Term.desktop",
                appEntry("Term", "StartupWMClass=XTerm\nExec=\"/usr/bin/x term\" -e\nIcon=utilities-terminal\n"));
    folders.add(sys1 + "/helper.desktop", appEntry("Helper", "NoDisplay=true\n"));
    folders.add(sys1 + "/kde.desktop", appEntry("KDE only", "OnlyShowIn=KDE;\n"));
    folders.add(sys1 + "/link.desktop", "[Desktop Entry]\nType=Link\nName=Web\n");
    folders.add(sys1 + "/kde4/okular.desktop", appEntry("Okular"));
    folders.add(sys2 + "/helper.desktop", appEntry("Helper shown"));
    folders.add(sys2 + "/org.x.Term.desktop", appEntry("Term copy", "StartupWMClass=Other\n"));

    const auto infos = installedApplicationInfos(folders);
    QHash<QString, DesktopAppInfo> byId;  // the first record of each id
    QMultiHash<QString, DesktopAppInfo> all;
    for (const auto& info : infos) {
        // Keeps the record that decides for an id; later ones with the same id go into the
        // multi-hash alone, where they can be counted.
        if (!byId.contains(info.id))
            byId.insert(info.id, info);
        all.insert(info.id, info);
    }
    // The four are org.x.Term, helper, kde and kde4-okular. The link is no application and leaves
    // no record.
    QCOMPARE(byId.keys().size(), 4);
    QCOMPARE(byId["org.x.Term"].startupWMClass, QString("XTerm"));
    QCOMPARE(byId["org.x.Term"].execProgram, QString("/usr/bin/x term"));
    QCOMPARE(byId["org.x.Term"].icon, QString("utilities-terminal"));
    QVERIFY(byId["org.x.Term"].shown);
    QVERIFY(!byId["kde"].shown);
    QVERIFY(!byId["helper"].shown);    // the first entry decides, though a later copy is shown
    QCOMPARE(all.count("helper"), 1);  // the later copy knows nothing new
    QVERIFY(byId.contains("kde4-okular"));
    // The masked copy's own evidence is kept, never shown.
    QCOMPARE(all.count("org.x.Term"), 2);
    // sys2 is scanned last and its helper copy is dropped, so the last record is the Term copy
    // with its own window class.
    QCOMPARE(infos.last().startupWMClass, QString("Other"));
    QVERIFY(!infos.last().shown);
}

void TestCatalog::maskedApplicationIsStillRecognised() {
    // The user hid a guarded application from the menus with a bare Hidden=true copy: its
    // windows still belong to it.
    FakeApplicationFolders folders;
    folders.add(user + "/org.x.Secret.desktop", "[Desktop Entry]\nHidden=true\n");
    folders.add(sys1 + "/org.x.Secret.desktop",
                appEntry("Secret", "StartupWMClass=SecretApp\nExec=/opt/secret/bin/secret\n"));
    const auto infos = installedApplicationInfos(folders);
    // The bare Hidden copy brings no evidence of its own. One record remains, with the system
    // copy's class and program but marked as not shown.
    QCOMPARE(infos.size(), 1);
    QCOMPARE(infos[0].id, QString("org.x.Secret"));
    QVERIFY(!infos[0].shown);

    // The window class is the sole evidence given, and it differs from the id, so the match has to
    // come from StartupWMClass.
    WindowEvidence byClass;
    byClass.wmClassClass = "SecretApp";
    QCOMPARE(matchWindow(byClass, infos), std::optional<QString>("org.x.Secret"));
    QCOMPARE(infos[0].execProgram, QString("/opt/secret/bin/secret"));
    // Recognising its windows does not bring the application back into the list.
    QVERIFY(scanInstalledApplications(folders).isEmpty());
}

void TestCatalog::linuxFoldersFromEnvironment() {
    // Made once, before the variables are set; the answers below change with them, so the
    // environment is read at each call.
    LinuxApplicationFolders folders;
    // Of the five parts, the relative and the empty one are skipped, the slash after /opt/c is
    // trimmed and the second /opt/a is dropped. That leaves two folders behind the user's.
    qputenv("XDG_DATA_DIRS", "/opt/a:relative/b::/opt/c/:/opt/a");
    qputenv("XDG_DATA_HOME", "/home/u/data");
    QCOMPARE(folders.folders(),
             QStringList({"/home/u/data/applications", "/opt/a/applications", "/opt/c/applications"}));
    qunsetenv("XDG_DATA_DIRS");
    // Set but empty counts as not set, so the default below the home folder is used.
    qputenv("XDG_DATA_HOME", "");
    QCOMPARE(folders.folders(), QStringList({QDir::homePath() + "/.local/share/applications",
                                             "/usr/local/share/applications", "/usr/share/applications"}));
    qputenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
    QCOMPARE(folders.currentDesktops(), QStringList({"ubuntu", "GNOME"}));
    qunsetenv("XDG_CURRENT_DESKTOP");
    // An unset variable gives an empty list, not a list holding one empty name.
    QCOMPARE(folders.currentDesktops(), QStringList());

    qputenv("LANG", "de_DE.UTF-8");
    qputenv("LC_MESSAGES", "fr_FR.UTF-8");
    // An empty LC_ALL is passed over and LC_MESSAGES goes before LANG. Once LC_ALL has a value, it
    // beats both.
    qputenv("LC_ALL", "");
    QCOMPARE(folders.messagesLocale(), QString("fr_FR.UTF-8"));
    qputenv("LC_ALL", "sr_RS@latin");
    QCOMPARE(folders.messagesLocale(), QString("sr_RS@latin"));
    qunsetenv("LC_ALL");
    qunsetenv("LC_MESSAGES");
    qunsetenv("LANG");
    QCOMPARE(folders.messagesLocale(), QString("C"));
}

void TestCatalog::linuxScanOverRealFiles() {
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString sys = root.filePath("share/applications");
    const QString home = root.filePath("home/applications");
    // The second folder does not exist, as happens on real systems, and must not disturb the scan.
    qputenv("XDG_DATA_DIRS", root.filePath("share").toUtf8() + ":" + root.filePath("missing").toUtf8());
    qputenv("XDG_DATA_HOME", root.filePath("home").toUtf8());
    qputenv("XDG_CURRENT_DESKTOP", "XFCE");
    const QString bin = root.filePath("bin");
    // PATH holds this one folder, so TryExec=mytool can be met by the script written below and by
    // no program installed on the machine.
    qputenv("PATH", bin.toUtf8());

    writeFile(sys + "/org.x.Editor.desktop", appEntry("Editor"));
    writeFile(home + "/org.x.Editor.desktop", appEntry("Editor (mine)"));
    writeFile(home + "/mine.desktop", appEntry("Mine", "TryExec=mytool\n"));
    writeFile(home + "/absent.desktop", appEntry("Absent", "TryExec=nosuchtool\n"));
    writeFile(home + "/absolute.desktop", appEntry("Absolute", "TryExec=" + bin.toUtf8() + "/mytool\n"));
    // The file data exists but gets no execute permission, so existence alone does not satisfy
    // TryExec.
    writeFile(home + "/notexec.desktop", appEntry("Not executable", "TryExec=" + bin.toUtf8() + "/data\n"));
    writeFile(bin + "/data", "not a program\n");
    writeFile(home + "/.hidden.desktop", appEntry("Hidden"));
    // The filler alone is as long as the cap, so the entry in front of it pushes the file over.
    writeFile(sys + "/huge.desktop", appEntry("Huge") + QByteArray(DesktopEntry::maxFileSize, '#'));
    // The explicit length of 10 is needed because the data contains zero bytes, where a plain C
    // string would end.
    writeFile(sys + "/binary.desktop", QByteArray("\x7f"
                                                  "ELF\x02\x01\x01\0\0\0",
                                                  10));
    writeFile(sys + "/sub/nested.desktop", appEntry("Nested"));
    // A folder may carry an entry's name; it must not be taken for an entry.
    QDir().mkpath(sys + "/folder.desktop");
    writeFile(bin + "/mytool", "#!/bin/sh\n");
    // writeFile leaves the script without execute permission, so it is set here for TryExec to
    // accept it.
    QFile::setPermissions(bin + "/mytool", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A pipe under an entry's name must not block the scan.
    QCOMPARE(::mkfifo(QFile::encodeName(sys + "/pipe.desktop").constData(), 0600), 0);
    // The id comes from the link's own name and the content from its target. This brings the
    // system's Editor into the list as linked, although the user's copy masks it under
    // org.x.Editor.
    QVERIFY(QFile::link(sys + "/org.x.Editor.desktop", home + "/linked.desktop"));

    const LinuxApplicationFolders folders;
    const auto apps = scanInstalledApplications(folders);
    QCOMPARE(names(apps), QStringList({"Absolute", "Editor", "Editor (mine)", "Mine", "Nested"}));
    QCOMPARE(ids(apps), QStringList({"absolute", "linked", "org.x.Editor", "mine", "sub-nested"}));
    QCOMPARE(apps[2].path, home + "/org.x.Editor.desktop");  // the user's own copy

    const auto resolved = ApplicationCatalog(installedApplicationInfos(folders)).resolve({"sub-nested", "pipe"});
    // The pipe gave no entry, so its id comes back as a placeholder.
    QCOMPARE(names(resolved), QStringList({"Nested", "pipe"}));
}

// Pixmaps and the row's window need a full application object, so the main function without a GUI
// would not do here.
QTEST_MAIN(TestCatalog)
#include "test_catalog.moc"
