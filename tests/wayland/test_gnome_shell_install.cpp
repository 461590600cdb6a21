// A real headless GNOME Shell 43 that started without our extension: Install copies it into the
// user's extensions folder and onto the shell's list of enabled extensions, and since the shell
// looks for extensions only when it starts, the main window is told to log out and back in once,
// also by a program started again in the same session.
#include "gnome/GnomeExtensionSetup.h"
#include "gnome/GnomeShellWorkspace.h"

#include <QFileInfo>
#include <QProcess>
#include <QTest>

namespace {

QList<DesktopAppInfo> installed() { return {}; }

std::optional<QStringList> enabledExtensions() {
    QProcess gsettings;
    gsettings.start(QStringLiteral("gsettings"), {"get", "org.gnome.shell", "enabled-extensions"});
    if (!gsettings.waitForFinished(10000) || gsettings.exitCode() != 0)
        return std::nullopt;
    return parseGVariantStringList(QString::fromUtf8(gsettings.readAllStandardOutput()));
}

}  // namespace

class TestGnomeShellInstall : public QObject {
    Q_OBJECT
private slots:
    void installedWhileTheShellRunsWaitsForTheNextLogin() {
        const QString folder = GnomeShellWorkspace::userExtensionFolder();
        QVERIFY(!QFileInfo::exists(folder));
        auto workspace = GnomeShellWorkspace::connect(QDBusConnection::sessionBus(), installed);
        QVERIFY(workspace);
        QVERIFY(!workspace->canHideWindows());
        QTRY_COMPARE(workspace->hidingSetup(), HidingSetup::Install);
        QVERIFY(!enabledExtensions().value_or(QStringList()).contains(GnomeShellWorkspace::extensionUuid));

        // Nothing waits: the outcome comes later.
        std::optional<GnomeShellWorkspace::Installed> result;
        workspace->installExtension([&](GnomeShellWorkspace::Installed r) { result = r; });
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 10000);
        QCOMPARE(*result, GnomeShellWorkspace::Installed::AtNextLogin);
        QVERIFY(workspace->installHidingSupport());  // the same step again is no failure
        QVERIFY(!workspace->canHideWindows());
        QCOMPARE(workspace->hidingSetup(), HidingSetup::LogOutAndIn);
        // GNOME 43 reads the legacy format.
        for (const char* file : {"metadata.json", "extension.js", "agent.js"})
            QVERIFY2(QFileInfo(folder + QLatin1Char('/') + QLatin1String(file)).isFile(), file);
        QCOMPARE(QFileInfo(folder + QStringLiteral("/extension.js")).permissions() & QFile::WriteOther,
                 QFile::Permissions());
        QVERIFY(enabledExtensions().value_or(QStringList()).contains(GnomeShellWorkspace::extensionUuid));
        QCOMPARE(enabledExtensions()->count(GnomeShellWorkspace::extensionUuid), 1);

        // The program started again before the user logged out: still one step left.
        workspace.reset();
        workspace = GnomeShellWorkspace::connect(QDBusConnection::sessionBus(), installed);
        QVERIFY(workspace);
        QVERIFY(!workspace->canHideWindows());
        QCOMPARE(workspace->hidingSetup(), HidingSetup::LogOutAndIn);
    }
};

QTEST_GUILESS_MAIN(TestGnomeShellInstall)
#include "test_gnome_shell_install.moc"
