/*
 * Drives a service built on fakes through a share detector that the test starts and ends by hand,
 * and checks what each share does to the Guard, the stored record, the notifications and the
 * hidden application. SharingFixture joins the parts; the cases feed events in at the detector or
 * at the service's setters, then read the outcome from the service and from the fakes behind it. A
 * step has taken full effect when its call returns, so the checks follow directly and nothing
 * waits. Each test builds its own fixture, so no state passes from one to the next.
 */
#include "FakeShareDetector.h"
#include "service/ServiceFixture.h"

#include <QSignalSpy>
#include <QTest>

namespace {

const QString mail = QStringLiteral("org.example.Mail");

// The other members keep their defaults, so the Guard and the one guarded application are all that
// sets this record apart.
SharedState guarding(bool guardOn) {
    SharedState r;
    r.guardEnabled = guardOn;
    r.guardedBundleIDs = {mail};
    return r;
}

// A service on fakes with a share detector attached and one guarded application on screen.
struct SharingFixture : ServiceFixture {
    FakeShareDetector detector;
    RunningApplication app;

    // The application is on screen before start(), so the service finds it already there, and the
    // detector is attached only to a service that is running.
    explicit SharingFixture(bool guardOn = false) : ServiceFixture(guarding(guardOn)) {
        app = runVisible(mail, 100);
        service->start();
        service->attachShareDetector(&detector);
    }
};

}  // namespace

class TestGuardOnSharing : public QObject {
    Q_OBJECT

private slots:
    // A share turns the Guard on exactly as the footer's switch does.
    void aShareTurnsTheGuardOnAsTheSwitchDoes() {
        SharingFixture f;
        // Counted after the fixture's own start, so whatever start() wrote is not charged to the
        // share.
        const int writes = f.writes();
        QSignalSpy guardSpy(f.service.get(), &VelmoraService::guardEnabledChanged);

        f.detector.start("a");

        QVERIFY(f.service->guardEnabled());
        QVERIFY(f.service->isGuardActive());
        QVERIFY(f.service->isSharing());
        QCOMPARE(guardSpy.count(), 1);
        QVERIFY(f.stored().guardEnabled);
        QCOMPARE(f.writes(), writes + 1);
        // Measured against the write count instead of a baseline of its own: it holds only if
        // writes and notifications have matched one for one since the fixture was built.
        QCOMPARE(f.notifications(), writes + 1);
        QVERIFY(f.guard.isObserving());
        QVERIFY(f.workspace.isHidden(f.app));
        QVERIFY(f.service->isVisibilityTimerRunning());

        // The Guard was off before this share, so its end takes everything back: the switch, the
        // stored value, the observing and the timer.
        f.detector.end("a");

        QVERIFY(!f.service->guardEnabled());
        QVERIFY(!f.service->isSharing());
        QVERIFY(!f.stored().guardEnabled);
        QVERIFY(!f.guard.isObserving());
        QVERIFY(!f.service->isVisibilityTimerRunning());
        // The rest of the record is as it was.
        QCOMPARE(f.stored().guardedBundleIDs, QStringList{mail});
    }

    // Steps, one letter or word each, and the Guard after each step:
    //   +X / -X   share X starts / ends        on / off   the user switches the Guard
    //   prep      Prep for Recording           no         the user switches the setting off
    void theGuardFollowsTheShares_data() {
        QTest::addColumn<bool>("guardAtStart");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("guardAfterEach");
        QTest::newRow("one share") << false << "+a -a"
                                   << "1 0";
        QTest::newRow("on by hand first: stays on") << true << "+a -a"
                                                    << "1 1";
        QTest::newRow("overlapping shares: off after the last") << false << "+a +b -a -b"
                                                                << "1 1 1 0";
        // Switching on by hand during the share makes the Guard the user's own, so the end of a no
        // longer turns it off.
        QTest::newRow("user switches off and on again during the share") << false << "+a off on -a"
                                                                         << "1 0 1 1";
        // The second request changes nothing visible, yet it counts as the user's wish: without it
        // the last value would be 0, as in the first row.
        QTest::newRow("user asks for on while on (an action, the tray)") << false << "+a on -a"
                                                                         << "1 1 1";
        QTest::newRow("user switches off during the share") << false << "+a off -a"
                                                            << "1 0 0";
        // A switch-off holds for the share it was made in, not for later ones. Traced: +a gives 1,
        // off gives 0, +b turns the Guard on again, -a leaves b running so it stays 1, and -b
        // gives 0.
        QTest::newRow("a new share after the user switched off") << false << "+a off +b -a -b"
                                                                 << "1 0 1 1 0";
        // Prep for Recording claims the Guard just as a switch-on by hand does.
        QTest::newRow("prep for recording during the share") << false << "+a prep -a"
                                                             << "1 1 1";
        QTest::newRow("setting off: nothing happens") << false << "no +a -a"
                                                      << "0 0 0";
        // The setting governs starts only: a Guard that a share has already turned on is still
        // turned off at that share's end.
        QTest::newRow("setting off during the share: still goes off") << false << "+a no -a"
                                                                      << "1 1 0";
        // The end of x must not upset the count, and the repeated start of a counts once, so a
        // single -a is enough to reach 0.
        QTest::newRow("an end never started, a start repeated") << false << "-x +a +a -a"
                                                                << "0 1 1 0";
        // Share b finds the Guard already on by hand, so it never takes it over and its end leaves
        // it alone.
        QTest::newRow("on by hand after the share ended") << false << "+a -a on +b -b"
                                                          << "1 0 1 1 1";
    }
    void theGuardFollowsTheShares() {
        QFETCH(bool, guardAtStart);
        QFETCH(QString, steps);
        QFETCH(QString, guardAfterEach);
        SharingFixture f(guardAtStart);
        QStringList after;
        // Each step adds one entry to the result, so a row needs as many expected values as it has
        // steps.
        for (const QString& step : steps.split(' ')) {
            if (step.startsWith('+'))
                f.detector.start(step.mid(1));
            else if (step.startsWith('-'))
                f.detector.end(step.mid(1));
            else if (step == "on" || step == "off")
                f.service->setGuardEnabled(step == "on");
            else if (step == "prep")
                f.service->prepForRecording();
            else if (step == "no")
                f.service->setGuardOnWhenSharing(false);
            else
                QFAIL(qPrintable("unknown step " + step));
            after << (f.service->guardEnabled() ? "1" : "0");
            // Checked at each step and not just at the end, so the stored record may not lag
            // behind the service even for one step.
            QCOMPARE(f.stored().guardEnabled, f.service->guardEnabled());
        }
        QCOMPARE(after.join(' '), guardAfterEach);
    }

    // Its own key beside the record: on unless the user switched it off; the record keeps its
    // seven members, and other processes hear of the change.
    void theSettingIsKeptUnderItsOwnKey() {
        {
            SharingFixture f;
            QVERIFY(f.service->guardOnWhenSharing());
            // The default is not written: a missing key means on.
            QVERIFY(!f.suite->values.contains(VelmoraService::guardOnWhenSharingKey));
            // The raw bytes are kept, so the later comparison catches even a rewrite that would
            // read back as the same state.
            const QByteArray record = f.suite->values.value(AppGroupStore::stateKey);
            const int notes = f.notifications();
            QSignalSpy spy(f.service.get(), &VelmoraService::guardOnWhenSharingChanged);

            f.service->setGuardOnWhenSharing(false);

            QCOMPARE(spy.count(), 1);
            QCOMPARE(f.suite->values.value(VelmoraService::guardOnWhenSharingKey), QByteArray("false"));
            QCOMPARE(f.suite->values.value(AppGroupStore::stateKey), record);
            QCOMPARE(f.notifications(), notes + 1);
        }
        // The fixture has already started its service once, without the key. The value is put in
        // afterwards and start() is called again, because that is where the setting is read.
        const auto startWith = [](const std::optional<QByteArray>& stored) {
            SharingFixture f;
            if (stored)
                f.suite->values.insert(VelmoraService::guardOnWhenSharingKey, *stored);
            f.service->start();
            return f.service->guardOnWhenSharing();
        };
        QCOMPARE(startWith(QByteArray("false")), false);
        QCOMPARE(startWith(QByteArray("true")), true);
        QCOMPARE(startWith(std::nullopt), true);
        // Of these four inputs only false turns the setting off; an unreadable value falls back to
        // the default.
        QCOMPARE(startWith(QByteArray("garbage")), true);
    }

    // A detector inside the compositor hides at a share's start by itself: it always knows the
    // setting and the guarded list as they are now, with the Guard on or off.
    void theDetectorKnowsTheSettingAndTheList() {
        SharingFixture f;
        using Told = std::pair<bool, QStringList>;
        // told is empty until the service has spoken to the detector, and an empty optional never
        // equals a value, so this also proves that attaching alone passes on the setting and the
        // list.
        QCOMPARE(f.detector.told, Told(true, {mail}));
        f.service->addGuardedBundleID(QStringLiteral("org.example.Chat"));
        QVERIFY(f.detector.told && f.detector.told->second.contains(QStringLiteral("org.example.Chat")));
        f.service->setGuardOnWhenSharing(false);
        QVERIFY(f.detector.told && !f.detector.told->first);
        f.service->removeGuardedBundleID(QStringLiteral("org.example.Chat"));
        // The list is still passed on while the setting is off, so the detector is not left with
        // an old one when the setting comes back.
        QCOMPARE(f.detector.told, Told(false, {mail}));
    }

    // The header's and the settings' source: what the detector covers, and none without one.
    void coverageComesFromTheDetector() {
        SharingFixture f;
        QSignalSpy spy(f.service.get(), &VelmoraService::sharingCoverageChanged);
        QCOMPARE(f.service->sharingCoverage(), ShareDetector::Coverage::Everything);
        f.detector.setCoverage(ShareDetector::Coverage::None);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(f.service->sharingCoverage(), ShareDetector::Coverage::None);
        // Attaching null detaches. The fake lives on and still reports the next share, which must
        // no longer reach the service.
        f.service->attachShareDetector(nullptr);
        f.detector.start("after");
        QVERIFY(!f.service->isSharing());  // no longer heard
        QCOMPARE(f.service->sharingCoverage(), ShareDetector::Coverage::None);
    }
};

// The test class is defined in this source file, so its generated moc code has to be included
// after it.
QTEST_GUILESS_MAIN(TestGuardOnSharing)
#include "test_guard_on_sharing.moc"
