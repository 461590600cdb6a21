// The main window's content against the real service on a real X server: a stored guarded xterm
// shows as a row with its icon; the footer switch hides it and the header says so; the row's
// remove button un-guards it.
#include "guard/VelmoraService.h"
#include "shell/VelmoraApp.h"
#include "views/ContentView.h"
#include "views/FooterBar.h"
#include "views/GuardStatusHeader.h"
#include "views/GuardToggle.h"
#include "views/GuardedAppRow.h"
#include "views/GuardedAppsListView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

namespace {

QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(5000);
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// The managed windows whose WM_CLASS names xterm.
QStringList xtermWindows() {
    QStringList out;
    const QString list = run("xprop", {"-root", "_NET_CLIENT_LIST"});
    const QRegularExpression id("0x[0-9a-f]+");
    for (auto it = id.globalMatch(list); it.hasNext();) {
        const QString w = it.next().captured();
        if (run("xprop", {"-id", w, "WM_CLASS"}).contains("\"XTerm\""))
            out << w;
    }
    return out;
}

bool iconic(const QString& window) { return run("xprop", {"-id", window, "WM_STATE"}).contains("Iconic"); }

}  // namespace

class TestMainWindowOnX11 : public QObject {
    Q_OBJECT
    QProcess xterm_;

private slots:
    void cleanupTestCase() {
        xterm_.kill();
        xterm_.waitForFinished(3000);
    }

    void switchHidesTheGuardedXtermAndRemoveUnguardsIt() {
        if (!QFile::exists("/usr/share/applications/debian-xterm.desktop"))
            QSKIP("xterm's desktop entry is not installed");
        QVERIFY(QDir().mkpath(qEnvironmentVariable("XDG_CONFIG_HOME") + "/group.orrinvale.Velmora"));
        QFile record(qEnvironmentVariable("XDG_CONFIG_HOME") + "/group.orrinvale.Velmora/velmora.sharedState");
        QVERIFY(record.open(QIODevice::WriteOnly));
        record.write(R"({"guardEnabled":false,"guardedBundleIDs":["debian-xterm"]})");
        record.close();

        xterm_.start("xterm", {"-e", "sleep", "120"});
        QVERIFY(xterm_.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(!xtermWindows().isEmpty(), 10000);
        const QString window = xtermWindows().first();
        QVERIFY(!iconic(window));

        VelmoraApp velmora;  // every real part, the service started
        VelmoraService& service = velmora.service();
        ContentView view(service, velmora.applicationFolders());
        view.setCatalog(velmora.applicationCatalog());
        view.resize(380, 520);
        view.show();
        QCoreApplication::processEvents();
        GuardedAppRow* row = view.guardedAppsList()->row("debian-xterm");
        QVERIFY(row);
        QCOMPARE(row->app().name, QStringLiteral("XTerm"));
        QCOMPARE(row->app().path, QStringLiteral("/usr/share/applications/debian-xterm.desktop"));
        QVERIFY(!row->app().icon.isNull());

        QTest::mouseClick(view.footer()->guardToggle(), Qt::LeftButton);
        QVERIFY(service.guardEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(iconic(window), 5000);
        // Told by the window manager's answer, not by the next poll two seconds after Guard on.
        QTRY_COMPARE_WITH_TIMEOUT(view.header()->countText(), QStringLiteral("1 app hidden"), 1500);
        QCOMPARE(view.header()->titleText(), QStringLiteral("Guard On"));

        QTest::mouseClick(row->removeButton(), Qt::LeftButton);
        QVERIFY(service.guardedBundleIDs().isEmpty());
        QVERIFY(view.guardedAppsList()->showsEmptyState());
    }
};

QTEST_MAIN(TestMainWindowOnX11)
#include "test_main_window_on_x11.moc"
