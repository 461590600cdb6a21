#include "platform/linux/wayland/KWinScript.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

const KWinReportTarget target{":1.42", "/com/orrinvale/Velmora/KWinAgent", "com.orrinvale.Velmora.KWinAgent"};

// The literal read back as the JSON value it must be.
QString readBack(const QByteArray& literal) {
    const QJsonDocument doc = QJsonDocument::fromJson("[" + literal + "]");
    return doc.isArray() ? doc.array().first().toString() : QStringLiteral("<not JSON>");
}

} // namespace

class TestKWinScript : public QObject {
    Q_OBJECT
private slots:
    // Ids come from desktop entries anyone can install: none may end the string.
    void literalsCannotBreakOut_data() {
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << "org.example.App";
        QTest::newRow("quote") << "a\"); workspace.clientList(); (\"";
        QTest::newRow("single quote") << "a'b";
        QTest::newRow("backslash") << "a\\\"b";
        QTest::newRow("newline") << "a\nb\r";
        QTest::newRow("line separators") << QString::fromUtf8("a\u2028b\u2029c");
        QTest::newRow("non-ASCII") << QString::fromUtf8("org.example.Café");
    }
    void literalsCannotBreakOut() {
        QFETCH(QString, value);
        const QByteArray literal = javaScriptLiteral(value);
        QVERIFY(literal.startsWith('"') && literal.endsWith('"'));
        QVERIFY(!literal.contains('\n') && !literal.contains('\r'));
        QVERIFY(!literal.contains("\xE2\x80\xA8") && !literal.contains("\xE2\x80\xA9"));
        QCOMPARE(readBack(literal), value);
    }

    void agentCarriesPolicyAndTarget() {
        AgentRules rules;
        rules.hide = {"org.example.Secret", "a\"b"};
        rules.keep = {"Secret"};
        rules.folded = {"org.example.secret"};
        const QByteArray on = kwinAgentScript(target, "velmora-agent-a/1", true, rules);
        QVERIFY(on.contains("var guardEnabled = true;"));
        QVERIFY(on.contains("var hide = {\"a\\\"b\":true,\"org.example.Secret\":true};"));
        QVERIFY(on.contains(R"(var keep = {"Secret":true};)"));
        QVERIFY(on.contains(R"(var folded = {"org.example.secret":true};)"));
        QVERIFY(on.contains(R"("service":":1.42")"));
        QVERIFY(on.contains(R"("generation":"velmora-agent-a/1")"));
        // Both script APIs: KWin 6 and 5.27.
        QVERIFY(on.contains("ws.windowAdded || ws.clientAdded"));
        QVERIFY(on.contains("ws.windowActivated || ws.clientActivated"));
        // Reports never carry a title.
        QVERIFY(!on.contains("caption"));

        QVERIFY(on.contains("var concealed = {};"));

        const QByteArray off = kwinAgentScript(target, "velmora-agent-b/2", false, rules, {"{2222}", "{1111}"});
        QVERIFY(off.contains("var guardEnabled = false;"));
        QVERIFY(off.contains(R"(var concealed = {"{1111}":true,"{2222}":true};)"));
        QCOMPARE(kwinAgentScript(target, "velmora-agent-b/2", false, rules, {"{1111}", "{2222}"}), off);
    }

    void hideScriptNamesOnlyItsWindows() {
        const QByteArray script = kwinHideScript(target, "velmora-hide-3", {"{1111}", "{2222}"});
        QVERIFY(script.contains(R"(var keys = {"{1111}":true,"{2222}":true};)"));
        QVERIFY(script.contains(R"(report("done", null))"));
        const QByteArray reveal = kwinRevealScript(target, "velmora-reveal", {"{1111}"});
        QVERIFY(reveal.contains(R"(var keys = {"{1111}":true};)"));
        QVERIFY(reveal.contains("w.skipTaskbar = false"));
        QVERIFY(reveal.contains(R"(report("done", null))"));
    }
};

QTEST_GUILESS_MAIN(TestKWinScript)
#include "test_kwin_script.moc"
