/*
 * Feeds argument lists to parseCommandLine and checks the action and the error it returns. The
 * rows in parse_data hold just what a user types after the program name; parse puts a program path
 * in front before the call, so the parser sees a full argument list.
 */
#include "shell/CommandLine.h"

#include <QTest>

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void parse_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("refused");
        QTest::newRow("nothing") << QStringList{} << "" << false;
        QTest::newRow("login marker") << QStringList{"--login-item"} << "" << false;
        QTest::newRow("prep") << QStringList{"--action", "prep"} << "prep" << false;
        QTest::newRow("guard-on, = form") << QStringList{"--action=guard-on"} << "guard-on" << false;
        QTest::newRow("guard-off with marker")
            << QStringList{"--login-item", "--action", "guard-off"} << "guard-off" << false;
        QTest::newRow("missing name") << QStringList{"--action"} << "" << true;
        QTest::newRow("unknown action") << QStringList{"--action", "shutdown"} << "" << true;
        // The same valid action given twice is an error too, so it is the repetition that counts
        // and not a conflict between two names.
        QTest::newRow("two actions") << QStringList{"--action", "prep", "--action", "prep"} << "" << true;
        QTest::newRow("unknown option") << QStringList{"--verbose"} << "" << true;
        QTest::newRow("a file") << QStringList{"/etc/passwd"} << "" << true;
    }
    void parse() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, action);
        QFETCH(bool, refused);
        const CommandLine line = parseCommandLine(QStringList{"/usr/bin/velmora"} + arguments);
        QCOMPARE(!line.error.isEmpty(), refused);
        // For a refused row the action column is not compared: its empty string only fills the
        // column.
        if (!refused)
            QCOMPARE(line.action, action);
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
