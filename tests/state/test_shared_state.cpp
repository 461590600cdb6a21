/*
 * Pins down the JSON form of the stored record by driving decodeSharedState and encodeSharedState
 * directly, with no store or disk behind them. Decoding is checked row by row: Qt Test runs a
 * slot's _data function first, then the slot once for each row. Encoding is checked against exact
 * bytes, and a round trip ties the two directions together. Expected records come from one small
 * helper.
 */
#include "state/SharedState.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

Q_DECLARE_METATYPE(SharedState)
Q_DECLARE_METATYPE(std::optional<SharedState>)

namespace {

// The four trailing flags are adjacent bools, so swapping two still compiles: the order is access,
// quit, onLaunch, login. closeGuardEnabled has no parameter and keeps its default; a row that
// needs it on sets it afterwards.
SharedState record(bool guard, QStringList ids, bool access = false, bool quit = false, bool onLaunch = false,
                   bool login = false) {
    SharedState r;
    r.guardEnabled = guard;
    r.guardedBundleIDs = std::move(ids);
    r.accessibilitySetupComplete = access;
    r.appQuitProtectionEnabled = quit;
    r.enableGuardOnLaunch = onLaunch;
    r.launchAtLogin = login;
    return r;
}

}  // namespace

class TestSharedState : public QObject {
    Q_OBJECT
private slots:
    void readingRules_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<std::optional<SharedState>>("expected");
        // An empty optional means the whole input must be refused. That differs from a default
        // record, which is what the valid but empty object gives.
        const std::optional<SharedState> fails;

        QTest::newRow("empty object") << QByteArray("{}") << std::optional(SharedState{});
        QTest::newRow("legacy names only") << QByteArray(R"({"enabled":true,"blockedBundleIDs":["com.example.mail"]})")
                                           << std::optional(record(true, {"com.example.mail"}));
        // The fallback goes by presence, not by value: guardEnabled is there, so its false stands.
        // Combining the two names with "or" would give true here.
        QTest::newRow("present false beats legacy true")
            << QByteArray(R"({"guardEnabled":false,"enabled":true})") << std::optional(record(false, {}));
        QTest::newRow("null counts as missing")
            << QByteArray(R"({"guardEnabled":null,"enabled":true})") << std::optional(record(true, {}));
        QTest::newRow("present empty list beats legacy list")
            << QByteArray(R"({"guardedBundleIDs":[],"blockedBundleIDs":["a"]})") << std::optional(record(false, {}));
        QTest::newRow("null list falls back to legacy")
            << QByteArray(R"({"guardedBundleIDs":null,"blockedBundleIDs":["a"]})")
            << std::optional(record(false, {"a"}));
        // "yes" and 7 would each fail the record if they were looked at. The row passes because
        // both current names are present, whereas {"enabled":0} below fails since nothing stands
        // in front of it.
        QTest::newRow("legacy not examined when current present")
            << QByteArray(R"({"guardEnabled":true,"enabled":"yes","guardedBundleIDs":["a"],"blockedBundleIDs":7})")
            << std::optional(record(true, {"a"}));
        // The value of this member is dropped but its type is still checked: true reads as false,
        // while the string in the next row fails the whole record.
        QTest::newRow("closeGuardEnabled true reads false")
            << QByteArray(R"({"closeGuardEnabled":true})") << std::optional(SharedState{});
        QTest::newRow("closeGuardEnabled string fails") << QByteArray(R"({"closeGuardEnabled":"true"})") << fails;
        QTest::newRow("number for a boolean fails") << QByteArray(R"({"launchAtLogin":1})") << fails;
        QTest::newRow("string for a boolean fails") << QByteArray(R"({"appQuitProtectionEnabled":"false"})") << fails;
        QTest::newRow("legacy of wrong type fails when examined") << QByteArray(R"({"enabled":0})") << fails;
        QTest::newRow("number inside the list fails") << QByteArray(R"({"guardedBundleIDs":["a",1]})") << fails;
        QTest::newRow("null inside the list fails") << QByteArray(R"({"guardedBundleIDs":["a",null]})") << fails;
        QTest::newRow("list as a string fails") << QByteArray(R"({"guardedBundleIDs":"a"})") << fails;
        QTest::newRow("unknown members ignored")
            << QByteArray(R"({"launchAtLogin":true,"theme":{"x":[1,2]},"filterSetupComplete":"odd"})")
            << std::optional(record(false, {}, false, false, false, true));
        // Members come in the reverse of the order the encoder writes, so reading must not depend
        // on position. The list keeps its own order, "b" before "a".
        QTest::newRow("every field") << QByteArray(
            R"({"launchAtLogin":true,"enableGuardOnLaunch":true,"appQuitProtectionEnabled":true,)"
            R"("accessibilitySetupComplete":true,"guardedBundleIDs":["b","a"],"guardEnabled":true})")
                                     << std::optional(record(true, {"b", "a"}, true, true, true, true));
        QTest::newRow("top-level array fails") << QByteArray("[]") << fails;
        QTest::newRow("top-level string fails") << QByteArray(R"("guardEnabled")") << fails;
        QTest::newRow("not JSON fails") << QByteArray("guardEnabled=true") << fails;
        QTest::newRow("truncated object fails") << QByteArray(R"({"guardEnabled":tr)") << fails;
        QTest::newRow("empty bytes fail") << QByteArray() << fails;
        QTest::newRow("trailing garbage fails") << QByteArray(R"({} x)") << fails;
    }
    void readingRules() {
        QFETCH(QByteArray, json);
        QFETCH(std::optional<SharedState>, expected);
        const std::optional<SharedState> actual = decodeSharedState(json);
        // Must come before the dereference below: a mismatch ends the slot here, so *actual is
        // reached only when both hold a record.
        QCOMPARE(actual.has_value(), expected.has_value());
        if (expected)
            QVERIFY(*actual == *expected);
    }

    // Compares whole bytes, so member order, the lack of whitespace and the presence of members
    // that are false all count. Renaming or reordering a member breaks this test.
    void defaultRecordEncoding() {
        QCOMPARE(encodeSharedState(SharedState::defaultRecord()),
                 QByteArray(R"({"guardEnabled":false,"guardedBundleIDs":[],"accessibilitySetupComplete":false,)"
                            R"("appQuitProtectionEnabled":false,"closeGuardEnabled":false,)"
                            R"("enableGuardOnLaunch":false,"launchAtLogin":false})"));
    }

    // Legacy names are accepted on reading but not written back. The comma that ends the expected
    // prefix shows that more members follow the list.
    void legacyRecordIsWrittenWithCurrentNames() {
        const auto r = decodeSharedState(R"({"enabled":true,"blockedBundleIDs":["com.example.mail"]})");
        QVERIFY(r);
        const QByteArray written = encodeSharedState(*r);
        QVERIFY(!written.contains("\"enabled\""));
        QVERIFY(!written.contains("blockedBundleIDs"));
        QVERIFY(written.startsWith(R"({"guardEnabled":true,"guardedBundleIDs":["com.example.mail"],)"));
    }

    void roundTrip_data() {
        QTest::addColumn<SharedState>("original");
        SharedState closeOn = record(true, {"org.example.Chat"}, true, true, true, true);
        closeOn.closeGuardEnabled = true;
        QTest::newRow("default") << SharedState{};
        QTest::newRow("all on, closeGuard dropped") << closeOn;
        // Covers characters JSON has to escape (quote, backslash, tab, newline, a control
        // character), one outside the 16-bit range, and an empty identifier, which must survive as
        // a list entry.
        QTest::newRow("non-ASCII and escapes")
            << record(false,
                      {QString::fromUtf8("org.exämple.Пошта"), QString::fromUtf8("中文.应用"),
                       QStringLiteral("quote\"back\\slash"), QStringLiteral("tab\tnew\nline\x01"),
                       QString::fromUtf8("emoji.\xF0\x9F\x94\x92"), QString()},
                      false, true);
        // The identifiers are a list, not a set: sorting or removing duplicates in either
        // direction would fail this row.
        QTest::newRow("order kept, duplicates kept") << record(true, {"b", "a", "b"}, false, false, true);
    }
    void roundTrip() {
        QFETCH(SharedState, original);
        const QByteArray bytes = encodeSharedState(original);
        // Holds even for the row whose identifier contains a newline, because that must be written
        // as an escape.
        QVERIFY(!bytes.contains('\n'));
        QVERIFY(QJsonDocument::fromJson(bytes).isObject());
        // The six members the helper sets plus closeGuardEnabled, whatever their values.
        QCOMPARE(QJsonDocument::fromJson(bytes).object().size(), 7);
        const auto decoded = decodeSharedState(bytes);
        QVERIFY(decoded);
        SharedState expected = original;
        // The one member that does not survive the trip: set to true in closeOn, it must come back
        // false while everything else matches.
        expected.closeGuardEnabled = false;
        QVERIFY(*decoded == expected);
    }
};

QTEST_GUILESS_MAIN(TestSharedState)
#include "test_shared_state.moc"
