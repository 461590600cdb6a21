/*
 * Starts helper programs as child processes and checks what the store leaves on disk and announces
 * on the session bus. A listener prints "ready" and then one base64 line for each change it hears,
 * a saver stores one record and prints a number read here as its socket count, and a loop program
 * keeps saving until it is killed. The tests wait for a helper's first line before acting, then
 * compare its output or the stored bytes with records encoded in this process. They talk to the
 * helpers through pipes, exit codes and signals.
 */
#include "SaveLoopRecords.h"
#include "files/DirectoryDefaultsSuite.h"
#include "session/DBusChangeNotifier.h"
#include "state/AppGroupStore.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>

namespace {

// One deadline covers the whole call, however many partial reads it takes. The buffer is checked
// before waiting because a single read can bring in several lines, and waiting for new data would
// then stall on a line already here. A timeout or an exited process gives an empty array, which
// fails the comparison in the caller.
QByteArray readLine(QProcess& process, int timeoutMs = 10000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!process.canReadLine()) {
        if (deadline.hasExpired() || !process.waitForReadyRead(int(deadline.remainingTime())))
            return {};
    }
    return process.readLine().trimmed();
}

}  // namespace

// The tests share no members, but the first two write to the same user suite directory on disk.
// The last two each work in a temporary directory of their own.
class TestStateProcesses : public QObject {
    Q_OBJECT
private slots:
    // Another process on the session bus hears each save once, and finds the new record stored.
    void otherProcessHearsEverySaveOnce() {
        QProcess listener;
        listener.start(QStringLiteral(LISTENER_PATH), {});
        QVERIFY(listener.waitForStarted());
        // The save must come after this line. A bus signal is not kept for a process that
        // subscribes later, so an earlier save would go unheard.
        QCOMPARE(readLine(listener), QByteArray("ready"));

        // The store as the program builds it: the user's suite, posting on the session bus.
        AppGroupStore store(
            DirectoryDefaultsSuite::open(DirectoryDefaultsSuite::userSuiteDirectory(AppGroupStore::suiteName)),
            std::make_unique<DBusChangeNotifier>());
        SharedState r;
        for (int i = 0; i < 5; ++i) {
            // Each round changes both fields, so a repeated or late line from an earlier round
            // cannot match the record expected now.
            r.guardEnabled = !r.guardEnabled;
            r.guardedBundleIDs.append(QStringLiteral("org.example.App%1").arg(i));
            store.save(r);
            QCOMPARE(QByteArray::fromBase64(readLine(listener)), encodeSharedState(r));
        }
        // And nothing more.
        QTest::qWait(300);
        // qWait() above runs the event loop, which lets QProcess collect output. A second
        // announcement of any save would be left here as unread bytes.
        QCOMPARE(listener.bytesAvailable(), 0);
        listener.kill();
        listener.waitForFinished();
    }

    // Without a session bus (no address, no $XDG_RUNTIME_DIR/bus) the save still writes, and no
    // bus is connected to, started or autolaunched; with one, the same store announces the save.
    void saveWithAndWithoutASessionBus_data() {
        QTest::addColumn<bool>("withBus");
        QTest::newRow("session bus") << true;
        QTest::newRow("no session bus") << false;
    }
    void saveWithAndWithoutASessionBus() {
        QFETCH(bool, withBus);
        QProcess listener;
        listener.start(QStringLiteral(LISTENER_PATH), {});
        QVERIFY(listener.waitForStarted());
        QCOMPARE(readLine(listener), QByteArray("ready"));
        const QString stateFile =
            DirectoryDefaultsSuite::userSuiteDirectory(AppGroupStore::suiteName) + u'/' + AppGroupStore::stateKey;
        // Both rows use this file. If it stayed, the second row could read the first row's record
        // and pass without a write.
        QFile::remove(stateFile);

        QTemporaryDir runtime;  // holds no "bus"
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!withBus) {
            // Only the saver's environment is changed. The listener stays on the real bus, so it
            // would still hear a save announced there. DISPLAY goes too, because D-Bus can use it
            // to autolaunch a bus.
            env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
            env.remove(QStringLiteral("DISPLAY"));
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        }
        QProcess saver;
        saver.setProcessEnvironment(env);
        saver.start(QStringLiteral(SAVE_ONCE_PATH), {});
        QVERIFY(saver.waitForFinished(10000));
        QCOMPARE(saver.exitCode(), 0);
        const int sockets = saver.readAllStandardOutput().trimmed().toInt();

        // The record the saver must have written: the defaults with the guard switched on.
        SharedState saved;
        saved.guardEnabled = true;
        QFile file(stateFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), encodeSharedState(saved));
        if (withBus) {
            QVERIFY(sockets >= 1);
            QCOMPARE(QByteArray::fromBase64(readLine(listener)), encodeSharedState(saved));
        } else {
            QCOMPARE(sockets, 0);
            QTest::qWait(300);
            QCOMPARE(listener.bytesAvailable(), 0);
        }
        listener.kill();
        listener.waitForFinished();
    }

    // Two processes saving different records at once: every load meanwhile decodes to one of
    // them, and once they stop, the last writer's record stands.
    void concurrentWritersNeverTearTheRecord() {
        QTemporaryDir tmp;
        const QString dir = tmp.path() + QStringLiteral("/suite");
        const QList<SharedState> records = saveLoopRecords();
        AppGroupStore reader(DirectoryDefaultsSuite::open(dir), nullptr);
        // Raw bytes are read next to the store, so a missing value, one that does not decode and
        // one that is not in the list each fail a check here.
        const auto suite = DirectoryDefaultsSuite::open(dir);
        QVERIFY(suite);
        QProcess first, second;
        for (QProcess* writer : {&first, &second}) {
            writer->start(QStringLiteral(SAVE_LOOP_PATH), {dir});
            QVERIFY(writer->waitForStarted());
            // The first read below must already find a value, so both writers have to report
            // before the loop begins.
            QCOMPARE(readLine(*writer), QByteArray("started"));
        }
        for (int i = 0; i < 300; ++i) {
            const auto bytes = suite->read(AppGroupStore::stateKey);
            QVERIFY(bytes);
            const auto decoded = decodeSharedState(*bytes);
            QVERIFY2(decoded && records.contains(*decoded), qPrintable(QStringLiteral("load %1").arg(i)));
        }
        ::kill(pid_t(first.processId()), SIGKILL);
        QVERIFY(first.waitForFinished());
        SharedState last;
        last.guardedBundleIDs = {QStringLiteral("org.example.LastWriter")};
        // The second writer is still running, so this save competes with it. That is why two
        // outcomes are accepted below.
        AppGroupStore(DirectoryDefaultsSuite::open(dir), nullptr).save(last);
        ::kill(pid_t(second.processId()), SIGKILL);
        QVERIFY(second.waitForFinished());
        // The loop may have saved once more after ours: then it was the last writer.
        const SharedState stored = reader.load();
        QVERIFY(stored == last || records.contains(stored));
        // Both writers have exited by now, so this save has no rival and exactly this record must
        // be loaded.
        AppGroupStore(DirectoryDefaultsSuite::open(dir), nullptr).save(last);
        QVERIFY(reader.load() == last);
        QVERIFY(!reader.problem().unreadable);
    }

    // A writer killed at any moment leaves one complete record, never a mix or a torn file.
    void killedWriterLeavesACompleteRecord() {
        QTemporaryDir tmp;
        const QString dir = tmp.path() + QStringLiteral("/suite");
        const QList<SharedState> records = saveLoopRecords();
        // All rounds use one directory, so each writer starts on whatever the killed one before it
        // left behind.
        const auto suite = DirectoryDefaultsSuite::open(dir);
        QVERIFY(suite);

        for (int round = 0; round < 100; ++round) {
            QProcess writer;
            writer.start(QStringLiteral(SAVE_LOOP_PATH), {dir});
            QVERIFY(writer.waitForStarted());
            QCOMPARE(readLine(writer), QByteArray("started"));
            // Waits from 0 to 19999 microseconds, so over 100 rounds the kill lands at different
            // points of a save.
            QThread::usleep(QRandomGenerator::global()->bounded(20000));
            ::kill(pid_t(writer.processId()), SIGKILL);
            QVERIFY(writer.waitForFinished());

            // Read after the writer has been reaped, when it can no longer change the value.
            const auto bytes = suite->read(AppGroupStore::stateKey);
            QVERIFY(bytes);
            const auto decoded = decodeSharedState(*bytes);
            QVERIFY2(decoded, qPrintable(QStringLiteral("round %1: stored bytes do not decode").arg(round)));
            QVERIFY2(records.contains(*decoded), qPrintable(QStringLiteral("round %1: unknown record").arg(round)));
        }
    }
};

QTEST_GUILESS_MAIN(TestStateProcesses)
#include "test_state_processes.moc"
