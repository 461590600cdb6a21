// Connecting to a Wayland display that is not there, or that never answers (a hung compositor):
// no workspace, and the program's start goes on rather than waiting for good.
#include "wlroots/ForeignToplevelWorkspace.h"

#include <QLocalServer>
#include <QTemporaryDir>
#include <QTest>

class TestForeignToplevelConnect : public QObject {
    Q_OBJECT
private slots:
    void noWorkspace_data() {
        QTest::addColumn<bool>("listening");
        QTest::newRow("no such display") << false;
        QTest::newRow("a display that never answers") << true;
    }
    void noWorkspace() {
        QFETCH(bool, listening);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("wayland-9"));
        QLocalServer server;  // accepts into its backlog, reads nothing
        if (listening)
            QVERIFY(server.listen(path));
        QVERIFY(!ForeignToplevelWorkspace::connect({}, path));
    }
};

QTEST_GUILESS_MAIN(TestForeignToplevelConnect)
#include "test_foreign_toplevel_connect.moc"
