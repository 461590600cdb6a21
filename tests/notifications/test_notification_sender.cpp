/*
 * Runs isGuardedSender over a table of senders, each made of a desktop-entry hint, an application
 * name and a process id, and compares the answer with the expected one. The application list and
 * the guarded list are constants, so a row's outcome depends on those three inputs. Process ids
 * reach the matcher through a fake inspector that knows three of them.
 */
#include "notifications/NotificationSender.h"
#include "session/ProcessInspector.h"

#include <QHash>
#include <QTest>

namespace {

// QHash::value gives a default-constructed ProcessEvidence for a pid not inserted, so pid 0 in the
// rows stands for a sender whose process tells nothing.
struct FakeProcesses : ProcessInspector {
    QHash<qint64, ProcessEvidence> byPid;
    ProcessEvidence inspect(qint64 pid) override { return byPid.value(pid); }
};

const QList<DesktopAppInfo> apps = {
    {"org.example.Chat", "ChatWindow", "/usr/bin/chat", true, {}},
    {"mail", {}, "mail-client", true, {}},
    // Names no window class of its own: its program's processes are its.
    {"org.example.Notes", {}, "/usr/bin/notes", true, {}},
};
// mail is installed but left out here, so a row can match an application and still expect false.
const QStringList guarded = {"org.example.Chat", "org.example.Notes"};

}  // namespace

// A notification's sender is matched to applications as a window of it would be.
class TestNotificationSender : public QObject {
    Q_OBJECT

private slots:
    void senderMatching_data() {
        QTest::addColumn<QString>("desktopEntry");
        QTest::addColumn<QString>("appName");
        QTest::addColumn<qint64>("pid");
        QTest::addColumn<bool>("isGuarded");
        QTest::newRow("desktop-entry hint") << "org.example.Chat"
                                            << "" << qint64(0) << true;
        QTest::newRow("hint with its suffix") << "org.example.Chat.desktop"
                                              << "" << qint64(0) << true;
        QTest::newRow("name as its window class") << ""
                                                  << "ChatWindow" << qint64(0) << true;
        QTest::newRow("its program") << ""
                                     << "" << qint64(100) << true;
        // An entry that names its windows claims those, not every process of its program.
        QTest::newRow("the program of an entry naming its windows") << ""
                                                                    << "" << qint64(300) << false;
        QTest::newRow("a runtime names nobody") << ""
                                                << "" << qint64(200) << false;
        QTest::newRow("another application's name") << ""
                                                    << "Mail" << qint64(0) << false;
        // The clues disagree here: pid 100 runs the program of org.example.Notes and ChatWindow is
        // the class of org.example.Chat, both guarded, yet the hint names mail, which is not.
        // False is right only if the hint settles it alone.
        QTest::newRow("the hint decides over the name") << "mail"
                                                        << "ChatWindow" << qint64(100) << false;
        QTest::newRow("nothing known") << ""
                                       << "" << qint64(0) << false;
    }
    void senderMatching() {
        QFETCH(QString, desktopEntry);
        QFETCH(QString, appName);
        QFETCH(qint64, pid);
        QFETCH(bool, isGuarded);
        FakeProcesses processes;
        processes.byPid.insert(100, {"/usr/bin/notes", {}, 0, {}});
        processes.byPid.insert(300, {"/usr/bin/chat", {}, 0, {}});
        processes.byPid.insert(200, {"/usr/bin/python3", {}, 0, {}});
        QCOMPARE(isGuardedSender({desktopEntry, appName, pid}, apps, guarded, &processes), isGuarded);
    }
};

QTEST_GUILESS_MAIN(TestNotificationSender)
#include "test_notification_sender.moc"
