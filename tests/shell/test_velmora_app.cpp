#include "catalog/ApplicationCatalog.h"
#include "files/DirectoryDefaultsSuite.h"
#include "guard/VelmoraService.h"
#include "guard/WindowGuardService.h"
#include "shell/VelmoraApp.h"
#include "state/AppGroupStore.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(path.section(u'/', 0, -2));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray appEntry(const QByteArray& name) {
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + name.toLower() + "\n";
}

QStringList ids(const QList<AppModel>& apps) {
    QStringList out;
    for (const AppModel& app : apps)
        out << app.id;
    return out;
}

AppGroupStore usersStore() {
    return AppGroupStore(
        DirectoryDefaultsSuite::open(DirectoryDefaultsSuite::userSuiteDirectory(AppGroupStore::suiteName)), nullptr);
}

}  // namespace

class TestVelmoraApp : public QObject {
    Q_OBJECT

private slots:
    void init() {
        QVERIFY(qEnvironmentVariableIsSet("XDG_DATA_HOME"));  // the harness's own folders
        QVERIFY(system_.isValid());
        qputenv("XDG_DATA_DIRS", QFile::encodeName(system_.path()));
        QDir(userApplications()).removeRecursively();
    }

    // Everything is built, the service has started once, and all of it
    // goes again, so a second program in the same process starts from nothing.
    void buildsStartsAndTearsDown() {
        for (int round = 0; round < 2; ++round) {
            SharedState stored;
            stored.enableGuardOnLaunch = true;  // the Guard off, to be turned on at launch
            usersStore().save(stored);
            {
                VelmoraApp app;
                QVERIFY(app.service().guardEnabled());
                QTRY_VERIFY(usersStore().load().guardEnabled);  // written in the background
                QVERIFY(!app.service().canHideWindows());       // no X server: the stand-in
                QVERIFY(app.windowGuard().isObserving());
            }
            QVERIFY(usersStore().load().guardEnabled);  // nothing more was written at the end
        }
    }

    // A user's Hidden=true copy of a guarded application's entry takes it out of the catalog.
    void usersEntryOverridesTheSystems() {
        QVERIFY(writeFile(system_.path() + "/applications/org.x.Secret.desktop", appEntry("Secret")));
        QVERIFY(writeFile(system_.path() + "/applications/org.x.Other.desktop", appEntry("Other")));
        VelmoraApp app;
        QCOMPARE(ids(scanInstalledApplications(app.applicationFolders())),
                 QStringList({"org.x.Other", "org.x.Secret"}));

        QVERIFY(writeFile(userApplications() + "/org.x.Secret.desktop", "[Desktop Entry]\nHidden=true\n"));
        QCOMPARE(ids(scanInstalledApplications(app.applicationFolders())), QStringList({"org.x.Other"}));
    }

    // The user's applications folder did not exist at start; it, and a subfolder in it, are
    // watched once they appear.
    void foldersThatAppearLaterAreWatched() {
        VelmoraApp app;
        QSignalSpy changed(&app, &VelmoraApp::installedApplicationsChanged);
        QVERIFY(writeFile(userApplications() + "/org.x.Fresh.desktop", appEntry("Fresh")));
        QTRY_VERIFY_WITH_TIMEOUT(changed.size() >= 1, 10000);

        QVERIFY(QDir().mkpath(userApplications() + "/vendor"));
        QTRY_VERIFY_WITH_TIMEOUT(changed.size() >= 2, 10000);
        QVERIFY(writeFile(userApplications() + "/vendor/tool.desktop", appEntry("Tool")));
        QTRY_VERIFY_WITH_TIMEOUT(changed.size() >= 3, 10000);
    }

private:
    static QString userApplications() { return qEnvironmentVariable("XDG_DATA_HOME") + "/applications"; }

    QTemporaryDir system_;
};

QTEST_MAIN(TestVelmoraApp)
#include "test_velmora_app.moc"
