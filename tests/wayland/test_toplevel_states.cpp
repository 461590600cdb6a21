// What a foreign-toplevel manager's state arrays and "done" events mean to the workspace.
#include "wlroots/ToplevelStates.h"

#include <QTest>
#include <vector>

// Qt Test keeps table cells in QVariant, so each type used in addColumn and QFETCH below is
// declared as a metatype.
Q_DECLARE_METATYPE(ToplevelState)
Q_DECLARE_METATYPE(ToplevelChange)
Q_DECLARE_METATYPE(std::optional<ToplevelState>)

class TestToplevelStates : public QObject {
    Q_OBJECT
private slots:
    // Raw numbers as the compositor sends them go in, and the pair comes out as minimised first,
    // active second. 1 sets the first and 2 the second, so {0, 2} gives {false, true}.
    void statesAreRead_data() {
        QTest::addColumn<QList<uint>>("values");
        QTest::addColumn<ToplevelState>("expected");
        QTest::newRow("none") << QList<uint>{} << ToplevelState{};
        QTest::newRow("minimised") << QList<uint>{1} << ToplevelState{true, false};
        QTest::newRow("active, maximised") << QList<uint>{0, 2} << ToplevelState{false, true};
        QTest::newRow("fullscreen and unknown values passed over")
            << QList<uint>{3, 99, 1} << ToplevelState{true, false};
    }
    void statesAreRead() {
        QFETCH(QList<uint>, values);
        QFETCH(ToplevelState, expected);
        // The function under test takes a pointer and a count of uint32_t, so the row is copied
        // into contiguous storage of that type. The empty row passes a count of 0.
        const std::vector<uint32_t> array(values.cbegin(), values.cend());
        QCOMPARE(toplevelStateFrom(array.data(), array.size()), expected);
    }

    // The three expected flags are, in order, launched, brought to the front, and minimised state
    // changed. The last is set in both directions: going from active to minimised and from
    // minimised to active each give true.
    void changesAreTold_data() {
        QTest::addColumn<std::optional<ToplevelState>>("before");
        QTest::addColumn<ToplevelState>("now");
        QTest::addColumn<bool>("present");
        QTest::addColumn<ToplevelChange>("expected");
        const ToplevelState plain{}, active{false, true}, minimised{true, false};
        // No earlier state means that the window is reported for the first time. Only then does
        // the present column decide between a launch and silence.
        const std::optional<ToplevelState> none;
        // A new window is announced active: a launch, not an activation as well.
        QTest::newRow("new window") << none << active << false << ToplevelChange{true, false, false};
        // Even an active window gives no change here, since it was neither launched nor activated
        // while we watched.
        QTest::newRow("there before we came") << none << active << true << ToplevelChange{};
        QTest::newRow("came to the front")
            << std::optional(plain) << active << false << ToplevelChange{false, true, false};
        QTest::newRow("stays in front") << std::optional(active) << active << false << ToplevelChange{};
        QTest::newRow("minimised") << std::optional(active) << minimised << false << ToplevelChange{false, false, true};
        // labwc un-minimises a window it activates.
        QTest::newRow("activated from minimised")
            << std::optional(minimised) << active << false << ToplevelChange{false, true, true};
        QTest::newRow("title changed only") << std::optional(plain) << plain << false << ToplevelChange{};
    }
    void changesAreTold() {
        QFETCH(std::optional<ToplevelState>, before);
        QFETCH(ToplevelState, now);
        QFETCH(bool, present);
        QFETCH(ToplevelChange, expected);
        QCOMPARE(toplevelChange(before, now, present), expected);
    }
};

QTEST_GUILESS_MAIN(TestToplevelStates)
#include "test_toplevel_states.moc"
