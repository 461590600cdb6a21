/*
 * Tests, as plain word lists, the functions that make a window's WM_HINTS start iconic and later
 * give the client its own start state back. Word 0 holds the flags (2 marks the state as set),
 * word 2 the state (1 Normal, 3 Iconic). Each _data slot fills the rows that the slot of the same
 * name fetches by column name. No X connection is made.
 */
#include "x11/InitialState.h"

#include <QTest>

class TestInitialState : public QObject {
    Q_OBJECT
private slots:
    void iconicStartKeepsEveryOtherField_data();
    void iconicStartKeepsEveryOtherField();
    void ownStartGoesBack_data();
    void ownStartGoesBack();
    void recordReadsBackOrIsRefused_data();
    void recordReadsBackOrIsRefused();
};

using Words = QList<quint32>;
Q_DECLARE_METATYPE(std::optional<Words>)
Q_DECLARE_METATYPE(OwnInitialState)

void TestInitialState::iconicStartKeepsEveryOtherField_data() {
    QTest::addColumn<Words>("hints");
    QTest::addColumn<Words>("iconic");
    QTest::newRow("none: written whole") << Words{} << Words{2, 0, 3, 0, 0, 0, 0, 0, 0};
    // Two words can't hold a state, so the list grows to nine: flags 1 | 2 = 3, input stays 1,
    // word 2 becomes 3.
    QTest::newRow("too short for the state") << Words{1, 1} << Words{3, 1, 3, 0, 0, 0, 0, 0, 0};
    QTest::newRow("input, icon, group") << Words{0x41, 1, 0, 7, 8, 9, 10, 11, 12}
                                        << Words{0x43, 1, 3, 7, 8, 9, 10, 11, 12};
    QTest::newRow("its own Normal") << Words{3, 0, 1, 0, 0, 0, 0, 0, 5} << Words{3, 0, 3, 0, 0, 0, 0, 0, 5};
    // Eight words already reach the state, so the length stays eight instead of being padded to
    // nine.
    QTest::newRow("an old client's eight fields") << Words{2, 0, 1, 0, 0, 0, 0, 0} << Words{2, 0, 3, 0, 0, 0, 0, 0};
}

void TestInitialState::iconicStartKeepsEveryOtherField() {
    QFETCH(Words, hints);
    QFETCH(Words, iconic);
    QCOMPARE(InitialState::withIconicStart(hints), iconic);
    QVERIFY(InitialState::startsIconic(iconic));
    // Put back, the client's own hints come out as they were (none stays none).
    const std::optional<Words> back = InitialState::withOwnStart(iconic, InitialState::ownOf(hints));
    // Padding isn't undone: {1, 1} comes back as nine words with flags 1 and state 0, so only its
    // first two words are compared.
    if (hints.isEmpty())
        QVERIFY(!back.has_value());
    else if (hints.size() <= 2)
        QCOMPARE(back.value().mid(0, hints.size()), hints);
    else
        QCOMPARE(back.value(), hints);
}

void TestInitialState::ownStartGoesBack_data() {
    QTest::addColumn<Words>("current");
    QTest::addColumn<OwnInitialState>("own");
    QTest::addColumn<std::optional<Words>>("back");
    const OwnInitialState none{false, false, 0};
    QTest::newRow("no hints of its own, only ours there")
        << Words{2, 0, 3, 0, 0, 0, 0, 0, 0} << none << std::optional<Words>();
    // The client's other fields as they are now, only the state as it had it.
    QTest::newRow("its own Normal, input changed since")
        << Words{3, 1, 3, 0, 0, 0, 0, 0, 0} << OwnInitialState{true, true, 1}
        << std::optional<Words>(Words{3, 1, 1, 0, 0, 0, 0, 0, 0});
    // Flag 2 is cleared along with the state: flags 3 become 1, word 2 goes from 3 to 0.
    QTest::newRow("no state flag of its own") << Words{3, 1, 3, 0, 0, 0, 0, 0, 0} << OwnInitialState{true, false, 0}
                                              << std::optional<Words>(Words{1, 1, 0, 0, 0, 0, 0, 0, 0});
    // Flags 1 lack the state flag, so the iconic start is no longer there and the recorded Normal
    // must not overwrite the newer hints.
    QTest::newRow("the client wrote its own since: left alone")
        << Words{1, 0, 0} << OwnInitialState{true, true, 1} << std::optional<Words>(Words{1, 0, 0});
}

void TestInitialState::ownStartGoesBack() {
    QFETCH(Words, current);
    QFETCH(OwnInitialState, own);
    QFETCH(std::optional<Words>, back);
    QCOMPARE(InitialState::withOwnStart(current, own), back);
}

void TestInitialState::recordReadsBackOrIsRefused_data() {
    QTest::addColumn<Words>("words");
    QTest::addColumn<bool>("valid");
    QTest::newRow("as written") << InitialState::recordWords({true, true, 1}) << true;
    QTest::newRow("none of its own") << InitialState::recordWords({false, false, 0}) << true;
    QTest::newRow("absent") << Words{} << false;
    QTest::newRow("too long") << Words{1, 1, 1, 1} << false;
    // Three words is the right length, but the leading flag may only be 0 or 1.
    QTest::newRow("not a flag") << Words{2, 1, 1} << false;
}

void TestInitialState::recordReadsBackOrIsRefused() {
    QFETCH(Words, words);
    QFETCH(bool, valid);
    const std::optional<OwnInitialState> own = InitialState::fromRecord(words);
    QCOMPARE(own.has_value(), valid);
    // QCOMPARE leaves the slot on a mismatch, so own holds a value here.
    if (valid)
        QCOMPARE(InitialState::recordWords(*own), words);
}

QTEST_GUILESS_MAIN(TestInitialState)
#include "test_initial_state.moc"
