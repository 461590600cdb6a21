// Which windows a guarded entry claims, on a real X server with real desktop entries: an entry
// that names its windows claims only those, whatever else its program shows; and a guarded
// window whose process nobody can tell still counts as on screen.
#include "FixedGuardState.h"
#include "Probe.h"
#include "TestClient.h"

#include "desktopfile/InstalledApplications.h"
#include "files/LinuxApplicationFolders.h"
#include "guard/WindowGuardService.h"
#include "x11/X11Workspace.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

bool writeEntry(const QString& path, const QByteArray& keys) {
    QFile file(path);
    const QByteArray bytes = "[Desktop Entry]\nType=Application\nName=Test\n" + keys;
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

class TestWindowClaimsOnX11 : public QObject {
    Q_OBJECT
private slots:
    void init() {
        probe_ = std::make_unique<Probe>();
        QVERIFY(probe_->ok());
        QVERIFY(data_.isValid());
        const QString apps = data_.path() + QStringLiteral("/applications");
        QVERIFY(QDir().mkpath(apps));
        // A terminal set up as an application of its own, the terminal itself, and a marker.
        QVERIFY(writeEntry(apps + QStringLiteral("/org.example.GuardMe.desktop"),
                           "Exec=xterm -class GuardMe\nStartupWMClass=GuardMe\n"));
        QVERIFY(writeEntry(apps + QStringLiteral("/org.example.Term.desktop"), "Exec=xterm\n"));
        QVERIFY(writeEntry(apps + QStringLiteral("/org.example.Secret.desktop"),
                           "Exec=secret\nStartupWMClass=SecretApp\n"));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(data_.path()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(data_.path() + QStringLiteral("/none")));
        const QList<DesktopAppInfo> installed = installedApplicationInfos(LinuxApplicationFolders());
        QCOMPARE(installed.size(), 3);

        auto connection = X11Connection::open();
        QVERIFY(connection);
        hasRes_ = connection->hasResExtension();
        workspace_ = std::make_unique<X11Workspace>(std::move(connection), [installed] { return installed; });
        guard_ = std::make_unique<WindowGuardService>(*workspace_);
    }

    void cleanup() {
        guard_.reset();
        workspace_.reset();
        clients_.clear();
        QTRY_VERIFY(probe_->windowsOfClass("GuardMe").isEmpty() && probe_->windowsOfClass("Other").isEmpty()
                    && probe_->windowsOfClass("SecretApp").isEmpty());
        probe_.reset();
    }

    void xtermIsClaimedOnlyByTheEntryNamingIt_data() {
        QTest::addColumn<QStringList>("guarded");
        QTest::addColumn<QString>("xtermClass");
        QTest::addColumn<bool>("hidden");
        const QString guardMe = "org.example.GuardMe", term = "org.example.Term";
        QTest::newRow("the guarded entry's own class") << QStringList{guardMe} << "GuardMe" << true;
        QTest::newRow("another xterm: not the entry's") << QStringList{guardMe} << "Other" << false;
        QTest::newRow("another xterm, the plain entry guarded too") << QStringList{guardMe, term} << "Other" << true;
        QTest::newRow("the entry's class, only the plain entry guarded") << QStringList{term} << "GuardMe" << false;
    }
    void xtermIsClaimedOnlyByTheEntryNamingIt() {
        QFETCH(QStringList, guarded);
        QFETCH(QString, xtermClass);
        QFETCH(bool, hidden);
        if (!hasRes_)
            QSKIP("needs the X server's word on each window's process (X-Resource)");
        guarded << QStringLiteral("org.example.Secret");
        state_ = FixedGuardState(true, guarded);
        guard_->startObserving(state_);
        guard_->hideAll(guarded);

        clients_.push_back(TestClient::startProgram("xterm", {"-class", xtermClass}));
        QVERIFY(clients_.back());
        QTRY_COMPARE(probe_->windowsOfClass(xtermClass.toLatin1()).size(), 1);
        const xcb_window_t xterm = probe_->windowsOfClass(xtermClass.toLatin1()).first();
        // A guarded window opened after it: once that is hidden, the guard has decided on the xterm.
        clients_.push_back(TestClient::start({"--class", "secret,SecretApp"}));
        QVERIFY(clients_.back());
        QTRY_VERIFY(probe_->iconic(clients_.back()->windows.first()));
        if (hidden)
            QTRY_VERIFY(probe_->iconic(xterm));
        else
            QVERIFY(probe_->normal(xterm));
    }

    // Neither X-Resource nor _NET_WM_PID tells the window's process; its class still tells its
    // application, so it counts as a guarded window on screen until it is hidden.
    void windowWithoutProcessCounts() {
        if (hasRes_)
            QSKIP("needs an X server without X-Resource (test_window_claims_on_x11_without_xres)");
        clients_.push_back(TestClient::start({"--class", "secret,SecretApp", "--no-pid"}));
        QVERIFY(clients_.back());
        const xcb_window_t secret = clients_.back()->windows.first();
        QTRY_COMPARE(workspace_->runningApplications("org.example.Secret").size(), 1);
        QCOMPARE(workspace_->runningApplications("org.example.Secret").first().pid, 0);
        QTRY_COMPARE(guard_->countVisible({"org.example.Secret"}), 1);

        guard_->hideAll({"org.example.Secret"});
        QTRY_VERIFY(probe_->iconic(secret));
        QTRY_COMPARE(guard_->countVisible({"org.example.Secret"}), 0);
    }

private:
    std::unique_ptr<Probe> probe_;
    QTemporaryDir data_;
    bool hasRes_ = false;
    std::unique_ptr<X11Workspace> workspace_;
    FixedGuardState state_;
    std::unique_ptr<WindowGuardService> guard_;
    std::vector<std::unique_ptr<TestClient>> clients_;
};

QTEST_GUILESS_MAIN(TestWindowClaimsOnX11)
#include "test_window_claims_on_x11.moc"
