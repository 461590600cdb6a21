/*
 * Checks the real scheduler on a running Qt event loop: posted tasks run later and in order, and a
 * repeating timer waits one interval and ends with its handle.
 */
#include "session/QtMainThreadScheduler.h"

#include <QElapsedTimer>
#include <QTest>

class TestQtMainThreadScheduler : public QObject {
    Q_OBJECT

private slots:
    void postedTaskRunsLaterOnItsOwn() {
        QtMainThreadScheduler scheduler;
        QStringList order;
        // The nested post must not run inside the first task: "first done" comes before it in the
        // expected order.
        scheduler.post([&] {
            order.append("first");
            scheduler.post([&] { order.append("posted from a task"); });
            order.append("first done");
        });
        order.append("caller done");
        QCOMPARE(order, QStringList{"caller done"});
        QTRY_COMPARE(order, (QStringList{"caller done", "first", "first done", "posted from a task"}));
    }

    void repeatingTimerFirstFiresAfterOneIntervalAndStopsWhenDestroyed() {
        QtMainThreadScheduler scheduler;
        int ticks = 0;
        QElapsedTimer clock;
        clock.start();
        qint64 firstTickAt = -1;
        auto timer = scheduler.scheduleRepeating(50, [&] {
            if (ticks++ == 0)
                firstTickAt = clock.elapsed();
        });
        // A timer that fired as soon as it was scheduled would tick here.
        QCoreApplication::processEvents();
        QCOMPARE(ticks, 0);
        QTRY_VERIFY(ticks >= 3);
        QVERIFY2(firstTickAt >= 50, qPrintable(QString::number(firstTickAt)));

        timer.reset();
        const int stopped = ticks;
        // 150 ms is three intervals, long enough for a surviving timer to show itself.
        QTest::qWait(150);
        QCOMPARE(ticks, stopped);
    }
};

QTEST_GUILESS_MAIN(TestQtMainThreadScheduler)
#include "test_qt_main_thread_scheduler.moc"
