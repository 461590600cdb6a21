// One table of cases (guard-rule-cases.json) for "is this window guarded": the rule in C++ and
// its copies inside the compositors, the KWin agent (run in a JavaScript engine against a fake
// KWin, as test_kwin_script does) and the GNOME Shell agent (run by gjs, the shell's engine,
// against a fake shell), each handed the policy exactly as Velmora sends it.
#include "FakeKWinScript.h"
#include "desktopfile/WaylandAppIdMatcher.h"
#include "kwin/KWinScript.h"
#include "platform/GuardPolicy.h"
#include "wayland/AgentKey.h"

#include <QFile>
#include <QJSEngine>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTest>

#include <algorithm>

namespace {

struct Case {
    QString name;
    QStringList guarded;
    QString appId;  // a Wayland window's app id (or the id an X window names itself by)
    QString windowClass;
    bool expected = false;
};

QStringList strings(const QJsonValue& v) {
    QStringList list;
    for (const QJsonValue& s : v.toArray())
        list.append(s.toString());
    return list;
}

QJsonObject table() {
    QFile file(QStringLiteral(VELMORA_GUARD_RULE_CASES));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", VELMORA_GUARD_RULE_CASES);
    return QJsonDocument::fromJson(file.readAll()).object();
}

QList<DesktopAppInfo> installed() {
    QList<DesktopAppInfo> apps;
    for (const QJsonValue& v : table().value(QLatin1String("installed")).toArray()) {
        const QJsonObject o = v.toObject();
        DesktopAppInfo app;
        app.id = o.value(QLatin1String("id")).toString();
        app.startupWMClass = o.value(QLatin1String("startupWMClass")).toString();
        app.shown = o.value(QLatin1String("shown")).toBool(true);
        apps.append(app);
    }
    return apps;
}

QList<Case> cases() {
    QList<Case> list;
    for (const QJsonValue& v : table().value(QLatin1String("cases")).toArray()) {
        const QJsonObject o = v.toObject();
        list.append(Case{o.value(QLatin1String("name")).toString(), strings(o.value(QLatin1String("guarded"))),
                         o.value(QLatin1String("appId")).toString(), o.value(QLatin1String("class")).toString(),
                         o.value(QLatin1String("expected")).toBool()});
    }
    return list;
}

void addCaseRows() {
    QTest::addColumn<int>("index");
    const QList<Case> all = cases();
    for (int i = 0; i < all.size(); ++i)
        QTest::newRow(qPrintable(all.at(i).name)) << i;
}

QJsonArray sortedArray(const QSet<QString>& set) {
    QStringList list(set.cbegin(), set.cend());
    list.sort();
    return QJsonArray::fromStringList(list);
}

}  // namespace

class TestGuardRuleCases : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(cases().size() > 10); }

    // The rule as the program decides it from the installed entries, and as the lookups it
    // hands the agents decide it.
    void cppRule_data() { addCaseRows(); }
    void cppRule() {
        QFETCH(int, index);
        const Case c = cases().at(index);
        const QString id = waylandWindowAppId(c.appId, c.windowClass);
        // A guarded ID no entry has any more still names its windows.
        QList<DesktopAppInfo> known = installed();
        for (const QString& g : c.guarded)
            if (std::none_of(known.cbegin(), known.cend(),
                             [&](const DesktopAppInfo& a) { return sameDesktopId(a.id, g); }))
                known.append(DesktopAppInfo{g, {}, {}, true, {}});
        QCOMPARE(GuardPolicy(true, c.guarded).guardsAny(matchWaylandAppIdCandidates(id, known)), c.expected);
        QCOMPARE(agentRulesGuard(agentRules(c.guarded, installed()), id), c.expected);
    }

    // A new window under KWin, with the policy in Velmora's answer to the script's call.
    void kwinAgent_data() { addCaseRows(); }
    void kwinAgent() {
        QFETCH(int, index);
        const Case c = cases().at(index);
        QJSEngine engine;
        const auto run = [&](const QString& code) {
            const QJSValue v = engine.evaluate(code);
            if (v.isError())
                qWarning().noquote() << v.toString() << "line" << v.property(QStringLiteral("lineNumber")).toInt();
            return v;
        };
        QVERIFY(!run(QString::fromUtf8(fakeKWinGlobals)).isError());
        QVERIFY(!run(QString::fromUtf8(fakeKWin6)).isError());
        const QByteArray key = newAgentKey();
        QVERIFY(!engine.evaluate(QString::fromUtf8(kwinAgentScript(key)), QStringLiteral("agent.js")).isError());

        KWinAgentMessage m;
        m.client = QStringLiteral(":1.5#1");
        m.version = QStringLiteral(":1.5#1/1");
        m.enabled = true;
        m.rules = agentRules(c.guarded, installed());
        engine.globalObject().setProperty(
            QStringLiteral("answer"),
            kwinSignedAnswer(key, run(QStringLiteral("policyCalls[0].nonce")).toString(), kwinAgentMessage(m)));
        engine.globalObject().setProperty(QStringLiteral("appId"), c.appId);
        engine.globalObject().setProperty(QStringLiteral("windowClass"), c.windowClass);
        QVERIFY(!run(QStringLiteral("policyCalls[0].callback(answer);"
                                    "var win = makeWindow(7, appId, false); win.resourceClass = windowClass;"
                                    "added.fire(win);"))
                     .isError());
        QCOMPARE(run(QStringLiteral("win.minimized")).toBool(), c.expected);
    }

    // A new window under GNOME Shell 43/44 (legacy extension) and 45+ (module), with the policy
    // of Velmora's SetPolicy call; all cases in one run of gjs.
    void gnomeShellAgent() {
        const QString gjs = QStandardPaths::findExecutable(QStringLiteral("gjs"));
        QVERIFY2(!gjs.isEmpty(), "gjs is needed (scripts/install-deps.sh test)");
        const QList<Case> all = cases();
        QJsonArray input;
        for (const Case& c : all) {
            const AgentRules rules = agentRules(c.guarded, installed());
            input.append(QJsonObject{{"name", c.name},
                                     {"hide", sortedArray(rules.hide)},
                                     {"keep", sortedArray(rules.keep)},
                                     {"folded", sortedArray(rules.folded)},
                                     {"appId", c.appId},
                                     {"class", c.windowClass}});
        }
        QTemporaryFile file;
        QVERIFY(file.open());
        file.write(QJsonDocument(input).toJson());
        file.flush();

        QProcess process;
        process.start(gjs, {QStringLiteral("-m"), QStringLiteral(VELMORA_GNOME_RULE_RUNNER),
                            QStringLiteral(VELMORA_SHELL_DIR "/legacy"),
                            QStringLiteral(VELMORA_SHELL_DIR "/module/agent.js"), file.fileName()});
        QVERIFY(process.waitForFinished(60000));
        const QByteArray err = process.readAllStandardError();
        QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0, err.constData());
        const QJsonArray results = QJsonDocument::fromJson(process.readAllStandardOutput()).array();
        QCOMPARE(results.size(), all.size());
        QStringList wrong;
        for (int i = 0; i < all.size(); ++i) {
            const QJsonObject r = results.at(i).toObject();
            for (const char* format : {"legacy", "module"})
                if (r.value(QLatin1String(format)).toBool() != all.at(i).expected)
                    wrong.append(QStringLiteral("%1 (%2)").arg(all.at(i).name, QLatin1String(format)));
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
    }
};

QTEST_GUILESS_MAIN(TestGuardRuleCases)
#include "test_guard_rule_cases.moc"
