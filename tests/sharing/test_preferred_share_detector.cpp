// Two detectors that see the same casts, heard as one: the preferred one while it sees
// everything, the fallback otherwise; no cast counts twice, and one seen by both never looks over.
#include "FakeShareDetector.h"
#include "guard/PreferredShareDetector.h"

#include <QTest>

class TestPreferredShareDetector : public QObject {
    Q_OBJECT
private slots:
    // Steps: p+X / p-X the preferred detector starts / ends X, f+X / f-X the fallback does,
    // pE / pN the preferred one sees everything / nothing. Heard: what the listener got, with
    // a: for the preferred detector's ids and b: for the fallback's.
    void sharesComeFromTheDetectorHeard_data() {
        QTest::addColumn<bool>("preferredAtStart");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("heard");
        QTest::newRow("both see one cast: heard once") << true << "p+1 f+9 f-9 p-1"
                                                       << "+a:1 -a:1";
        QTest::newRow("preferred not running: the graph") << false << "f+9 p+1 p-1 f-9"
                                                          << "+b:9 -b:9";
        QTest::newRow("preferred comes up mid-cast: starts before the other ends") << false << "f+9 p+1 pE f-9 p-1"
                                                                                   << "+b:9 +a:1 -b:9 -a:1";
        QTest::newRow("preferred goes away mid-cast") << true << "p+1 f+9 pN p-1 f-9"
                                                      << "+a:1 +b:9 -a:1 -b:9";
        QTest::newRow("twice started, once heard; unknown end ignored") << true << "p+1 p+1 p-2 p-1 p-1"
                                                                        << "+a:1 -a:1";
        QTest::newRow("switch without shares") << false << "pE pN pE"
                                               << "";
    }
    void sharesComeFromTheDetectorHeard() {
        QFETCH(bool, preferredAtStart);
        QFETCH(QString, steps);
        QFETCH(QString, heard);
        FakeShareDetector preferred, fallback;
        preferred.covered = preferredAtStart ? ShareDetector::Coverage::Everything : ShareDetector::Coverage::None;
        fallback.covered = ShareDetector::Coverage::PortalOnly;
        PreferredShareDetector both(preferred, fallback);
        QStringList got;
        QObject::connect(&both, &ShareDetector::shareStarted, [&](const QString& id) { got << "+" + id; });
        QObject::connect(&both, &ShareDetector::shareEnded, [&](const QString& id) { got << "-" + id; });
        int coverageChanges = 0;
        QObject::connect(&both, &ShareDetector::coverageChanged, [&] { ++coverageChanges; });
        for (const QString& step : steps.split(' ')) {
            FakeShareDetector& d = step.startsWith('p') ? preferred : fallback;
            if (step == "pE" || step == "pN") {
                const auto c = step == "pE" ? ShareDetector::Coverage::Everything : ShareDetector::Coverage::None;
                preferred.setCoverage(c);
                QCOMPARE(both.coverage(), step == "pE" ? c : ShareDetector::Coverage::PortalOnly);
            } else if (step[1] == '+') {
                d.start(step.mid(2));
            } else {
                d.end(step.mid(2));
            }
        }
        QCOMPARE(got.join(' '), heard);
        QCOMPARE(coverageChanges, steps.count('E') + steps.count('N'));
    }

    // The setting and the list reach both, whichever is heard.
    void bothAreToldTheSetting() {
        FakeShareDetector preferred, fallback;
        PreferredShareDetector both(preferred, fallback);
        both.setGuardOnShareStart(true, {QStringLiteral("org.example.Mail")});
        QVERIFY(preferred.told && fallback.told && preferred.told == fallback.told);
        QCOMPARE(preferred.told->second, QStringList{QStringLiteral("org.example.Mail")});
    }
};

QTEST_GUILESS_MAIN(TestPreferredShareDetector)
#include "test_preferred_share_detector.moc"
