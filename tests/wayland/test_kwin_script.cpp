// The KWin agent script run in a JavaScript engine against a small fake of KWin (both API
// flavours: 5.27's client* names and 6's window* names), the messages Velmora answers it with,
// and the private file KWin reads it from.
#include "FakeKWinScript.h"
#include "kwin/KWinScript.h"
#include "wayland/AgentKey.h"

#include <QDir>
#include <QFile>
#include <QJSEngine>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray message(const QString& client, int version, bool enabled, const QSet<QString>& hide, int graceMs = 30000,
                   bool release = false, const QStringList& hideKeys = {}) {
    KWinAgentMessage m;
    m.client = client;
    m.version = client + QLatin1Char('/') + QString::number(version);
    m.enabled = enabled;
    m.rules.hide = hide;
    m.graceMs = graceMs;
    m.release = release;
    m.hide = hideKeys;
    return kwinAgentMessage(m);
}

class FakeKWin {
public:
    explicit FakeKWin(bool six) {
        check(engine.evaluate(QString::fromUtf8(fakeKWinGlobals)));
        check(engine.evaluate(QString::fromUtf8(six ? fakeKWin6 : fakeKWin527)));
        // One window there before the script, guarded once the policy comes.
        check(engine.evaluate(QStringLiteral("existing.push(makeWindow(1, 'org.example.Secret', false));")));
        check(engine.evaluate(QString::fromUtf8(kwinAgentScript(key)), QStringLiteral("agent.js")));
    }
    static constexpr const char* key = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";
    QJSValue jsWith(const QString& code, const QString& probeText) {
        engine.globalObject().setProperty(QStringLiteral("probeText"), probeText);
        return js(code);
    }
    QJSValue js(const QString& code) {
        const QJSValue v = engine.evaluate(code);
        check(v);
        return v;
    }
    // Answers the newest open policy call, as Velmora does: signed for its number.
    void answer(const QByteArray& json) {
        const QString nonce = js(QStringLiteral("policyCalls[policyCalls.length - 1].nonce")).toString();
        answerRaw(kwinSignedAnswer(key, nonce, json));
    }
    void answerRaw(const QString& text) {
        engine.globalObject().setProperty(QStringLiteral("answerText"), text);
        js(QStringLiteral("policyCalls[policyCalls.length - 1].callback(answerText);"));
    }
    int openCalls() { return js(QStringLiteral("policyCalls.length")).toInt(); }
    bool minimized(int id) { return js(QStringLiteral("win%1.minimized").arg(id)).toBool(); }
    // Off the task bar, pager and switcher, and transparent (so no minimise effect shows it).
    bool offTaskbar(int id) {
        return js(QStringLiteral("win%1.skipTaskbar && win%1.skipPager && win%1.skipSwitcher && win%1.opacity === 0")
                      .arg(id))
            .toBool();
    }
    bool untouched(int id) {
        return js(QStringLiteral("!win%1.skipTaskbar && !win%1.skipPager && !win%1.skipSwitcher && win%1.opacity === 1")
                      .arg(id))
            .toBool();
    }
    void activate(int id) { js(QStringLiteral("win%1.minimized = false; activated.fire(win%1);").arg(id)); }

private:
    static void check(const QJSValue& v) {
        if (v.isError())
            QFAIL(qPrintable(v.toString() + QStringLiteral(" line ")
                             + v.property(QStringLiteral("lineNumber")).toString()));
    }
    QJSEngine engine;
};

}  // namespace

class TestKWinScript : public QObject {
    Q_OBJECT
private slots:
    void agentMessageCarriesPolicy() {
        KWinAgentMessage m;
        m.client = QStringLiteral(":1.42#1");
        m.version = QStringLiteral(":1.42#1/7");
        m.enabled = true;
        m.rules.hide = {"org.example.Secret", "a\"b"};
        m.rules.keep = {"Secret"};
        m.rules.folded = {"org.example.secret"};
        m.hide = {"{1111}"};
        const QJsonObject json = QJsonDocument::fromJson(kwinAgentMessage(m)).object();
        QCOMPARE(json.value("client").toString(), m.client);
        QCOMPARE(json.value("version").toString(), m.version);
        const QJsonObject policy = json.value("policy").toObject();
        QCOMPARE(policy.value("enabled").toBool(), true);
        QCOMPARE(policy.value("hide").toArray(), QJsonArray({"a\"b", "org.example.Secret"}));
        QCOMPARE(policy.value("keep").toArray(), QJsonArray({"Secret"}));
        QCOMPARE(policy.value("folded").toArray(), QJsonArray({"org.example.secret"}));
        QCOMPARE(policy.value("grace").toInt(), 30000);
        QCOMPARE(json.value("hide").toArray(), QJsonArray({"{1111}"}));
        QVERIFY(!json.contains("release"));
    }

    void bothFlavours_data() {
        QTest::addColumn<bool>("six");
        QTest::newRow("KWin 5.27") << false;
        QTest::newRow("KWin 6") << true;
    }

    // Guarding, re-hiding in the same handler, the flags, and the reports, once the policy
    // arrives as the answer to the script's own call.
    void bothFlavours() {
        QFETCH(bool, six);
        FakeKWin kwin(six);
        QCOMPARE(kwin.openCalls(), 1);  // it asks at once, and nothing is guarded until answered
        QVERIFY(!kwin.js("existing[0].minimized").toBool());

        kwin.answer(message(":1.5#1", 1, true, {"org.example.Secret"}));
        kwin.js("var win1 = existing[0];");
        QVERIFY(kwin.minimized(1));
        QVERIFY(kwin.offTaskbar(1));
        // A newcomer is told every window, then "ready"; the script asks again at once.
        QCOMPARE(kwin.js("reports('present').length").toInt(), 1);
        QCOMPARE(kwin.js("reports('ready').length").toInt(), 1);
        QCOMPARE(kwin.js("reports('ready')[0].args[0]").toString(), QStringLiteral(":1.5#1"));
        QCOMPARE(kwin.openCalls(), 2);
        QCOMPARE(kwin.js("policyCalls[1].seen").toString(), QStringLiteral(":1.5#1/1"));

        // A launch, an activation, and a window of another application.
        kwin.js("var win2 = makeWindow(2, 'org.example.Secret', false); added.fire(win2);"
                "var win3 = makeWindow(3, 'org.example.Other', false); added.fire(win3);");
        QVERIFY(kwin.minimized(2));
        QVERIFY(!kwin.minimized(3) && kwin.untouched(3));
        kwin.activate(2);
        QVERIFY(kwin.minimized(2));
        QCOMPARE(kwin.js("reports('activated').length").toInt(), 1);
        // Reports never carry a title.
        QVERIFY(!kwin.js("JSON.stringify(calls)").toString().contains("caption"));

        // Guard off: the flags come back, hidden windows stay hidden, nothing is hidden again.
        kwin.answer(message(":1.5#1", 2, false, {"org.example.Secret"}));
        QVERIFY(kwin.untouched(1) && kwin.untouched(2));
        QVERIFY(kwin.minimized(1));
        kwin.activate(1);
        QVERIFY(!kwin.minimized(1));

        // Windows to hide once, by key.
        kwin.answer(message(":1.5#1", 3, false, {}, 30000, false, {"{3}"}));
        QVERIFY(kwin.minimized(3));
    }

    // Another program on the bus may answer the script's open call first (the bus matches a
    // reply by its number alone) or hold Velmora's name: only an answer signed with this load's
    // key, for this very call, counts.
    void believesOnlySignedAnswers_data() {
        QTest::addColumn<QString>("forgery");
        QTest::newRow("unsigned") << "unsigned";
        QTest::newRow("signed with another key") << "other key";
        QTest::newRow("signed for an earlier call") << "replayed";
        QTest::newRow("signed text changed") << "changed";
    }
    void believesOnlySignedAnswers() {
        QFETCH(QString, forgery);
        FakeKWin kwin(true);
        kwin.answer(message(":1.5#1", 1, true, {"org.example.Secret"}));
        kwin.js("var win1 = existing[0];");
        QVERIFY(kwin.minimized(1));
        const QString firstNonce = kwin.js("policyCalls[0].nonce").toString();
        const QString nonce = kwin.js("policyCalls[policyCalls.length - 1].nonce").toString();
        QVERIFY(firstNonce != nonce);

        const QByteArray off = message(":1.66#1", 2, false, {}, 30000, true);
        QString text;
        if (forgery == "unsigned")
            text = QString::fromUtf8(off);
        else if (forgery == "other key")
            text = kwinSignedAnswer(QByteArray(64, 'f'), nonce, off);
        else if (forgery == "replayed")
            text = kwinSignedAnswer(FakeKWin::key, firstNonce, off);
        else
            text = kwinSignedAnswer(FakeKWin::key, nonce, message(":1.5#1", 2, true, {"org.example.Secret"}))
                       .replace(QLatin1String("true"), QLatin1String("false"));
        kwin.answerRaw(text);
        // Nothing changed: still guarded, flags kept, nobody told anything.
        QVERIFY(kwin.offTaskbar(1));
        kwin.activate(1);
        QVERIFY(kwin.minimized(1));
        QCOMPARE(kwin.js("reports('released').length").toInt(), 0);
        QCOMPARE(kwin.js("reports().filter(function (c) { return c.args[0] === ':1.66#1'; }).length").toInt(), 0);
        QCOMPARE(kwin.js("reports('ready').length").toInt(), 1);
    }

    // Reports go to the connection that signed the answers, not to the name's owner of the moment.
    void reportsGoToTheSigner() {
        FakeKWin kwin(true);
        kwin.answer(message(":1.5#1", 1, true, {"org.example.Secret"}));
        QCOMPARE(kwin.js("reports().filter(function (c) { return c.service !== ':1.5'; }).length").toInt(), 0);
        QVERIFY(kwin.js("reports().length").toInt() > 0);
    }

    // The key goes into the copy as a string: only hex is taken, so no key ends it early.
    void keyIsWrittenOnlyAsHex() {
        QVERIFY(kwinAgentScript(newAgentKey()).startsWith("var VELMORA_AGENT_KEY = \""));
        QCOMPARE(newAgentKey().size(), 64);
        QVERIFY(newAgentKey() != newAgentKey());
        QVERIFY(kwinAgentScript("abc\"; evil(); \"").isEmpty());
    }

    // The script's digest is the program's for any text: a policy naming an application with
    // accents, escapes or characters beyond the BMP, or long enough for several blocks, is believed.
    void digestMatchesTheProgram_data() {
        QTest::addColumn<QString>("appId");
        QTest::newRow("ascii") << "org.example.Secret";
        QTest::newRow("accents") << QString::fromUtf8("org.example.Caf\xc3\xa9\xc3\x9f");
        QTest::newRow("escapes") << "org.example.\"quoted\"\\";
        QTest::newRow("beyond the BMP") << QString::fromUtf8("app-\xf0\x9f\x94\x92");
        QTest::newRow("several blocks") << QString(300, QLatin1Char('x'));
    }
    void digestMatchesTheProgram() {
        QFETCH(QString, appId);
        FakeKWin kwin(true);
        kwin.js(QStringLiteral("var win9 = makeWindow(9, %1, false); added.fire(win9);")
                    .arg(QString::fromUtf8(QJsonDocument(QJsonArray{appId}).toJson(QJsonDocument::Compact))
                             .mid(1)
                             .chopped(1)));
        QVERIFY(!kwin.minimized(9));
        kwin.answer(message(":1.5#1", 1, true, {appId}));
        QVERIFY(kwin.minimized(9));
    }

    void whenVelmoraGoesSilent_data() { bothFlavours_data(); }

    // Killed: hidden windows stay hidden and the Guard holds through the grace period; a
    // Velmora back within it takes over; silent past it, nothing is hidden again and every flag
    // goes back.
    void whenVelmoraGoesSilent() {
        QFETCH(bool, six);
        FakeKWin kwin(six);
        kwin.answer(message(":1.5#1", 1, true, {"org.example.Secret"}, 30000));
        kwin.js("var win1 = existing[0];");
        QVERIFY(kwin.minimized(1) && kwin.offTaskbar(1));

        // No answer for 20 s: still guarded, and it keeps asking.
        const int calls = kwin.openCalls();
        for (int s = 0; s < 20; ++s)
            kwin.js("tick(1000);");
        QVERIFY(kwin.openCalls() > calls);
        kwin.activate(1);
        QVERIFY(kwin.minimized(1));

        // A new Velmora answers: it is told every window, and the Guard never lapsed.
        kwin.answer(message(":1.9#1", 1, true, {"org.example.Secret"}, 30000));
        QCOMPARE(kwin.js("reports('ready').filter(function (c) { return c.args[0] === ':1.9#1'; }).length").toInt(), 1);

        // Silent past the grace period.
        for (int s = 0; s < 32; ++s)
            kwin.js("tick(1000);");
        QVERIFY(kwin.minimized(1));  // hidden stays hidden
        QVERIFY(kwin.untouched(1));
        kwin.activate(1);
        QVERIFY(!kwin.minimized(1));
        kwin.js("var win2 = makeWindow(2, 'org.example.Secret', false); added.fire(win2);");
        QVERIFY(!kwin.minimized(2));
        // It still looks for a Velmora (asking the bus first: no call goes to no one), and one
        // that comes takes over.
        kwin.js("velmoraOnBus = false;");
        int before = kwin.openCalls();
        kwin.js("tick(2000);");
        QCOMPARE(kwin.openCalls(), before);
        kwin.js("velmoraOnBus = true;");
        kwin.js("tick(2000);");
        QVERIFY(kwin.openCalls() > before);
        kwin.answer(message(":1.11#1", 1, true, {"org.example.Secret"}, 30000));
        QVERIFY(kwin.minimized(1) && kwin.minimized(2) && kwin.offTaskbar(2));
    }

    void onCleanQuit_data() { bothFlavours_data(); }

    // A clean quit lets go at once and says so.
    void onCleanQuit() {
        QFETCH(bool, six);
        FakeKWin kwin(six);
        kwin.answer(message(":1.5#1", 1, true, {"org.example.Secret"}));
        kwin.js("var win1 = existing[0];");
        kwin.answer(message(":1.5#1", 2, false, {"org.example.Secret"}, 30000, true));
        QVERIFY(kwin.untouched(1));
        QCOMPARE(kwin.js("reports('released').length").toInt(), 1);
        kwin.activate(1);
        QVERIFY(!kwin.minimized(1));
    }

    // KWin runs the file with the compositor's powers: nothing but us may have put it there.
    void scriptFileIsPrivate_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("written");
        QTest::newRow("new folder") << "" << true;
        QTest::newRow("file left from a crash") << "stale file" << true;
        QTest::newRow("link in place of the file") << "file link" << true;
        QTest::newRow("folder is a link") << "folder link" << false;
        QTest::newRow("folder open to others") << "open folder" << false;
    }
    void scriptFileIsPrivate() {
        QFETCH(QString, setup);
        QFETCH(bool, written);
        QTemporaryDir base;
        const QString dir = base.filePath("velmora-kwin");
        const QString elsewhere = base.filePath("elsewhere");
        QVERIFY(QDir().mkdir(elsewhere));
        QFile victim(elsewhere + "/victim");
        QVERIFY(victim.open(QIODevice::WriteOnly) && victim.write("untouched") == 9);
        victim.close();
        if (setup == "stale file" || setup == "file link") {
            QVERIFY(::mkdir(QFile::encodeName(dir).constData(), 0700) == 0);
            if (setup == "stale file")
                QVERIFY(QFile(dir + "/agent.js").open(QIODevice::WriteOnly));
            else
                QVERIFY(QFile::link(elsewhere + "/victim", dir + "/agent.js"));
        } else if (setup == "folder link") {
            QVERIFY(::chmod(QFile::encodeName(elsewhere).constData(), 0700) == 0);
            QVERIFY(QFile::link(elsewhere, dir));
        } else if (setup == "open folder") {
            QVERIFY(::mkdir(QFile::encodeName(dir).constData(), 0700) == 0);
            QVERIFY(::chmod(QFile::encodeName(dir).constData(), 0777) == 0);
        }
        QString error;
        QCOMPARE(writePrivateFile(dir, "agent.js", "script", &error), written);
        QCOMPARE(error.isEmpty(), written);
        QFile back(elsewhere + "/victim");
        QVERIFY(back.open(QIODevice::ReadOnly));
        QCOMPARE(back.readAll(), QByteArray("untouched"));
        if (!written)
            return;
        const QFileInfo file(dir + "/agent.js");
        QVERIFY(file.isFile() && !file.isSymLink());
        QCOMPARE(file.permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
                 QFile::Permissions());
        struct stat info {};
        QVERIFY(::stat(QFile::encodeName(dir).constData(), &info) == 0);
        QCOMPARE(info.st_mode & 0777, mode_t(0700));
    }
};

QTEST_GUILESS_MAIN(TestKWinScript)
#include "test_kwin_script.moc"
