// Another program of the session against the agent inside the compositor (KWin or GNOME Shell,
// by how this file is built), with the real program running, and after it was killed: what it
// sends on the bus neither makes the agent hide less or other windows, nor keeps it hiding past
// its grace period, nor gets it told about windows.
#include "ProgramUnderTest.h"
#include "WaylandClient.h"
#if defined(VELMORA_TEST_GNOME_SHELL)
#include "GnomeProbe.h"
using Probe = GnomeProbe;
#else
#include "KWinProbe.h"
using Probe = KWinProbe;
#endif

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "Patience.h"

namespace {

const QString secret = QStringLiteral("org.example.Secret");
const QString other = QStringLiteral("org.example.Other");
const QString ownName = QStringLiteral("com.orrinvale.Velmora");

// What a rogue answers the KWin agent: guard another application, and let go.
const QString rogueAnswer =
    QStringLiteral(R"({"client":":1.9999#1","version":"rogue","policy":{"enabled":true,"hide":["org.example.Other"],)"
                   R"("keep":[],"folded":[],"beat":600000,"grace":600000}})");

using namespace ProgramUnderTest;

// A program of the same user on a connection of its own: takes Velmora's name when it can,
// answers the KWin agent as Velmora would be asked, and calls the GNOME agent.
class Rogue : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.orrinvale.Velmora.KWinAgent")
public:
    Rogue() : bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("rogue"))) {
        bus_.registerObject(QStringLiteral("/com/orrinvale/Velmora/KWinAgent"), this,
                            QDBusConnection::ExportScriptableSlots);
    }
    ~Rogue() override {
        bus_.unregisterObject(QStringLiteral("/com/orrinvale/Velmora/KWinAgent"));
        QDBusConnection::disconnectFromBus(QStringLiteral("rogue"));
    }
    bool takeName() { return bus_.registerService(ownName); }
    QDBusMessage callShellAgent(const QString& method, const QVariantList& args = {}) {
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.gnome.Shell"),
                                                           QStringLiteral("/com/orrinvale/Velmora/ShellAgent"),
                                                           QStringLiteral("com.orrinvale.Velmora.ShellAgent"), method);
        call.setArguments(args);
        return bus_.call(call, QDBus::Block, 5000);
    }
    int reports = 0;

public slots:
    Q_SCRIPTABLE QString policy(const QString&, const QString&) { return rogueAnswer; }
    Q_SCRIPTABLE QString policy(const QString&) { return rogueAnswer; }
    Q_SCRIPTABLE void report(const QString&, const QString&, const QString&, const QString&, const QString&,
                             const QString&, const QString&, const QString&) {
        ++reports;
    }

private:
    QDBusConnection bus_;
};

}  // namespace

class TestRoguePeer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(data_.isValid());
        qputenv("XDG_DATA_DIRS", QFile::encodeName(data_.path()));
        for (const QString& id : {secret, other})
            QVERIFY(writeFile(data_.filePath(QStringLiteral("applications/%1.desktop").arg(id)),
                              "[Desktop Entry]\nType=Application\nName=" + id.toUtf8() + "\nExec=true\n"));
        guarded_ = WaylandClient::start(secret);
        unguarded_ = WaylandClient::start(other);
        QVERIFY(guarded_ && unguarded_);
#ifdef VELMORA_TEST_GNOME_SHELL
        QVERIFY(GnomeProbe::enable(QStringLiteral("velmora-probe@example.org")));
        QVERIFY(GnomeProbe::enable(QStringLiteral("velmora@orrinvale.com")));
        // A program that holds the name before any Velmora ran is not served.
        {
            Rogue early;
            QVERIFY(early.takeName());
            QTest::qWait(500);
            const QDBusMessage listed = early.callShellAgent(QStringLiteral("ListWindows"));
            QCOMPARE(listed.errorName(), QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"));
        }
#endif
    }

#ifndef VELMORA_TEST_GNOME_SHELL
    // While Velmora runs, a program that watches the bus answers the agent's open call first
    // (the bus matches a reply by number alone) with "guard nothing": the agent is not fooled.
    void answersForgedOnTheOpenCallAreDropped() {
        QVERIFY(storeRecord(true, {secret}));
        Program program;
        QVERIFY(program.startAndSettle());
        QTRY_VERIFY_WITH_TIMEOUT(probe_.allHidden(secret), 10000);

        QProcess forger;
        forger.start(QStringLiteral(VELMORA_FORGE_POLICY_REPLIES),
                     {QStringLiteral(R"({"client":":1.9999#1","version":"rogue","policy":{"enabled":false,)"
                                     R"("hide":[],"keep":[],"folded":[],"beat":5000,"grace":30000},"release":true})")});
        QVERIFY(forger.waitForStarted(5000));
        const auto said = [&forger](const char* what) {
            return QTest::qWaitFor(
                [&] { return forger.readAll().contains(what) || (forger.waitForReadyRead(100), false); }, 20000);
        };
        QVERIFY(said("watching"));
        // The agent's next call is answered by the forger (its forgery is all the agent gets).
        QVERIFY(said("forged"));
        probe_.bringBack(secret);
        QTRY_VERIFY(probe_.allHidden(secret));
        QVERIFY(probe_.noneHidden(other));
        forger.terminate();
        forger.waitForFinished(5000);
    }
#endif

    // Velmora killed, another program takes its name within the grace period: it can neither end
    // the hiding early, nor change what is hidden, nor keep it past the grace, nor hear of windows.
    void aNameTakenAfterAKillIsNotVelmora() {
        QVERIFY(storeRecord(true, {secret}));
        qputenv("VELMORA_AGENT_GRACE_MS", QByteArray::number(graceMs));
        {
            Program program;
            QVERIFY(program.startAndSettle());
            QTRY_VERIFY_WITH_TIMEOUT(probe_.allHidden(secret), 10000);
            // Long enough for it to have answered the agent (which then keeps its grace period).
            QTest::qWait(2500);
        }
        qunsetenv("VELMORA_AGENT_GRACE_MS");
        Rogue rogue;
        QTRY_VERIFY(rogue.takeName());
#ifdef VELMORA_TEST_GNOME_SHELL
        for (const auto& [method, args] : {std::pair{QStringLiteral("Release"), QVariantList {}},
                                           std::pair{QStringLiteral("SetPolicy"),
                                                     QVariantList {
                                                         true,
                                                         QStringList{other},
                                                         QStringList{},
                                                         QStringList{},
                                                         false
                                                     }},
                                           std::pair{QStringLiteral("SetGrace"),
                                                     QVariantList {
                                                         uint(600000)
                                                     }},
                                           std::pair{QStringLiteral("ListWindows"), QVariantList {}}, std::pair {
                                               QStringLiteral("Prove"),
                                               QVariantList {
                                                   QString(64, QLatin1Char('0'))
                                               }
                                           }}) {
            QCOMPARE(rogue.callShellAgent(method, args).errorName(),
                     QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"));
        }
        // Asking for a challenge is allowed (it is how Velmora starts); a wrong proof is refused.
        QCOMPARE(rogue.callShellAgent(QStringLiteral("Challenge")).type(), QDBusMessage::ReplyMessage);
        QCOMPARE(rogue.callShellAgent(QStringLiteral("Prove"), {QString(64, QLatin1Char('0'))}).errorName(),
                 QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"));
#endif
        // Still Velmora's Guard: brought back, hidden again; the other application untouched.
        probe_.bringBack(secret);
        QTRY_VERIFY(probe_.allHidden(secret));
        QVERIFY(probe_.noneHidden(other));
        // Past the grace period, the documented end: nothing is hidden again.
        QTRY_VERIFY_WITH_TIMEOUT((probe_.bringBack(secret), probe_.noneHidden(secret)), graceMs + 15000);
        QVERIFY(probe_.noneHidden(other));
        QCOMPARE(rogue.reports, 0);
    }

private:
    static constexpr int graceMs = 8000;
    Probe probe_;
    QTemporaryDir data_;
    std::unique_ptr<WaylandClient> guarded_;
    std::unique_ptr<WaylandClient> unguarded_;
};

QTEST_GUILESS_MAIN(TestRoguePeer)
#include "test_rogue_peer.moc"
