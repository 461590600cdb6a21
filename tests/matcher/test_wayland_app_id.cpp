/*
 * Checks how a window's app id is matched to installed desktop entries, and that the agent's rules
 * reach the same verdict. The first tables fix what matchWaylandAppId and
 * matchWaylandAppIdCandidates answer for a small set of entries. The later tests then use the
 * candidates as the reference: agentRules condenses a guarded list and the installed entries into
 * lookups, and agentRulesGuard must say yes exactly when one of the candidates is guarded.
 */
#include "desktopfile/WaylandAppIdMatcher.h"

#include <QTest>

#include <algorithm>

namespace {

// In each entry the first value is the id, the second the StartupWMClass and the boolean tells
// whether it is shown. The overlaps are deliberate: two entries share the class Code, Signal and
// signal differ only in case, and okular is the class of one entry and the tail of another's id.
// Changing an entry can change the expected results of several tests.
QList<DesktopAppInfo> installedApps() {
    return {
        {"org.gnome.Evolution", "evolution", "evolution", true, {}},
        {"firefox-esr", "firefox-esr", "firefox-esr", true, {}},
        {"visual-studio-code", "Code", "code", true, {}},
        {"code-url-handler", "Code", "code", false, {}},
        {"com.spotify.Client", "", "flatpak", true, {}},
        {"keepassxc_keepassxc", "", "keepassxc", true, {}},
        {"Signal", "", "signal", false, {}},
        {"signal", "", "signal", true, {}},
        {"org.kde.okular", "", "okular", true, {}},
        {"Okular-Viewer", "okular", "okular", true, {}},
    };
}

}  // namespace

class TestWaylandAppId : public QObject {
    Q_OBJECT
private slots:
    void matches_data() {
        QTest::addColumn<QString>("appId");
        QTest::addColumn<QString>("expected");  // empty: no match
        QTest::newRow("desktop file ID") << "org.gnome.Evolution"
                                         << "org.gnome.Evolution";
        QTest::newRow("with .desktop") << "org.gnome.Evolution.desktop"
                                       << "org.gnome.Evolution";
        QTest::newRow("StartupWMClass") << "evolution"
                                        << "org.gnome.Evolution";
        // Two entries claim Code; code-url-handler isn't shown, so the other one wins.
        QTest::newRow("StartupWMClass shared: shown entry") << "Code"
                                                            << "visual-studio-code";
        // No entry has the id okular. The class decides, and org.kde.okular isn't found by the
        // last part of its name.
        QTest::newRow("StartupWMClass of another ID") << "okular"
                                                      << "Okular-Viewer";
        QTest::newRow("exact file ID before StartupWMClass") << "org.kde.okular"
                                                             << "org.kde.okular";
        QTest::newRow("case-insensitive") << "ORG.GNOME.EVOLUTION"
                                          << "org.gnome.Evolution";
        // No id is spelled SIGNAL, so case is ignored and both twins fit; signal is the shown one.
        // In the next row Signal fits one id exactly, and that settles it although the entry isn't
        // shown.
        QTest::newRow("case-insensitive prefers shown") << "SIGNAL"
                                                        << "signal";
        QTest::newRow("exact case wins over shown") << "Signal"
                                                    << "Signal";
        QTest::newRow("Flatpak app id") << "com.spotify.Client"
                                        << "com.spotify.Client";
        QTest::newRow("snap app id") << "keepassxc_keepassxc"
                                     << "keepassxc_keepassxc";
        QTest::newRow("unknown") << "org.example.Unknown"
                                 << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("only .desktop") << ".desktop"
                                       << "";
        // Ignoring case applies to ids only: CODE equals the class Code but for case, and that
        // isn't enough.
        QTest::newRow("StartupWMClass is case-sensitive") << "CODE"
                                                          << "";
    }
    void matches() {
        QFETCH(QString, appId);
        QFETCH(QString, expected);
        // No match is turned into an empty string, which is how the table writes it.
        QCOMPARE(matchWaylandAppId(appId, installedApps()).value_or(QString()), expected);
    }

    // Where the deciding lookup fits several entries, all of them: a window that may be a guarded
    // application's is hidden as one.
    void candidates_data() {
        QTest::addColumn<QString>("appId");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("shared StartupWMClass") << "Code" << QStringList{"visual-studio-code", "code-url-handler"};
        // Signal stands before signal in installedApps, so this order comes from being shown and
        // not from the list.
        QTest::newRow("case twins, shown first") << "SIGNAL" << QStringList{"signal", "Signal"};
        // An exact id ends the search with that one entry; the twin signal isn't added as a second
        // candidate.
        QTest::newRow("exact ID alone") << "Signal" << QStringList{"Signal"};
        QTest::newRow("file ID before a class") << "org.kde.okular" << QStringList{"org.kde.okular"};
        QTest::newRow("unknown") << "org.example.Unknown" << QStringList{};
    }
    void candidates() {
        QFETCH(QString, appId);
        QFETCH(QStringList, expected);
        QCOMPARE(matchWaylandAppIdCandidates(appId, installedApps()), expected);
    }

    // The agent's lookups decide every id as the matcher does for the guarded list: hidden when
    // any application it may belong to is guarded.
    void agentRulesAgreeWithMatcher_data() {
        QTest::addColumn<QStringList>("guarded");
        QTest::newRow("one") << QStringList{"org.gnome.Evolution"};
        QTest::newRow("shared StartupWMClass, hidden entry guarded") << QStringList{"code-url-handler"};
        QTest::newRow("shared StartupWMClass, shown entry guarded") << QStringList{"visual-studio-code"};
        QTest::newRow("case twins, hidden one guarded") << QStringList{"Signal"};
        QTest::newRow("case twins, shown one guarded") << QStringList{"signal"};
        QTest::newRow("class claimed by a file ID") << QStringList{"Okular-Viewer"};
        QTest::newRow("not installed") << QStringList{"org.example.Removed"};
        QTest::newRow("none") << QStringList{};
    }
    void agentRulesAgreeWithMatcher() {
        QFETCH(QStringList, guarded);
        const QList<DesktopAppInfo> apps = installedApps();
        const AgentRules rules = agentRules(guarded, apps);
        // agentRules is given guarded ids that may have no installed entry, while the matcher
        // knows only entries. Adding each guarded id as a shown entry without a class lets the
        // matcher find org.example.Removed too. An installed id then appears twice, which doesn't
        // alter whether any candidate is guarded.
        QList<DesktopAppInfo> known = apps;
        for (const QString& id : guarded)
            known.append(DesktopAppInfo{id, {}, {}, true, {}});
        // Ids and classes come in several spellings, because the exact, class and case-blind
        // lookups give different answers. With only Signal guarded, signal must not be guarded,
        // but SIGNAL must be, since it fits both.
        const QStringList probes{"org.gnome.Evolution",
                                 "ORG.gnome.evolution",
                                 "evolution",
                                 "EVOLUTION",
                                 "Code",
                                 "code",
                                 "CODE",
                                 "code-url-handler",
                                 "Code-URL-Handler",
                                 "Signal",
                                 "signal",
                                 "SIGNAL",
                                 "okular",
                                 "OKULAR",
                                 "okular-viewer",
                                 "org.example.removed",
                                 "org.example.Removed",
                                 "org.example.Removed.desktop",
                                 "",
                                 "unknown"};
        for (const QString& id : probes) {
            const QStringList matches = matchWaylandAppIdCandidates(id, known);
            // One guarded candidate is enough. With code-url-handler guarded, the id Code fits it
            // and visual-studio-code, so the window counts as guarded although the shown entry
            // isn't on the list.
            const bool expected =
                std::any_of(matches.cbegin(), matches.cend(), [&](const QString& m) { return guarded.contains(m); });
            QVERIFY2(agentRulesGuard(rules, id) == expected, qPrintable(id));
        }
    }

    // The same agreement over a desktop with every kind of overlap at once: classes several
    // entries claim, a class that is another entry's ID, IDs differing only in case, entries not
    // shown, and guarded IDs no entry has; every id and class is probed as is and in other cases.
    void agentRulesAgreeWithMatcherOnAGeneratedDesktop() {
        QList<DesktopAppInfo> apps;
        for (int n = 0; n < 120; ++n) {
            DesktopAppInfo app;
            // One entry in seven copies its predecessor's id with a different prefix case: n = 1
            // gives ORG.x.App0, the twin of org.x.App0, and n = 8 gives ORG.x.App7.
            app.id = n % 7 == 1 ? QStringLiteral("ORG.x.App%1").arg(n - 1) : QStringLiteral("org.x.App%1").arg(n);
            // Every third entry has a class. At multiples of nine it is one of four shared names,
            // so n = 9 and n = 45 both claim Shared1. Otherwise it is built from the next number:
            // n = 3 claims org.x.App4, which is the id of the entry after it.
            if (n % 3 == 0)
                app.startupWMClass =
                    n % 9 == 0 ? QStringLiteral("Shared%1").arg(n % 4) : QStringLiteral("org.x.App%1").arg(n + 1);
            // Every fifth entry isn't shown, which mixes with the twins: org.x.App0 is hidden
            // while ORG.x.App0 is shown.
            app.shown = n % 5 != 0;
            apps.append(app);
        }
        QStringList probes;
        for (const DesktopAppInfo& app : apps)
            for (const QString& id : {app.id, app.startupWMClass})
                probes << id << id.toLower() << id.toUpper() << id + QStringLiteral(".desktop");
        // Each seed makes a different guarded list, so the same probes meet twelve sets of rules.
        for (int seed = 0; seed < 12; ++seed) {
            QStringList guarded;
            // Both start and step depend on the seed: seed 0 guards entries 0, 5, 10 and so on,
            // seed 1 guards 1, 7, 13.
            for (int n = seed; n < apps.size(); n += 5 + seed)
                guarded << apps.at(n).id;
            // Neither id is spelled like an entry's. The second can still equal one but for case:
            // seed 1 adds ORG.X.APP3 beside the installed org.x.App3.
            guarded << QStringLiteral("org.x.Removed%1").arg(seed) << QStringLiteral("ORG.X.APP%1").arg(seed * 3);
            const AgentRules rules = agentRules(guarded, apps);
            QList<DesktopAppInfo> known = apps;
            for (const QString& id : guarded)
                known.append(DesktopAppInfo{id, {}, {}, true, {}});
            // The guarded ids are probed as well, since the two added above aren't among the
            // spellings made from the installed entries.
            for (const QString& id : probes + guarded) {
                const QStringList matches = matchWaylandAppIdCandidates(id, known);
                const bool expected = std::any_of(matches.cbegin(), matches.cend(),
                                                  [&](const QString& m) { return guarded.contains(m); });
                // The message names the seed with the id, because the same id is tried under each
                // seed and its verdict depends on the guarded list.
                QVERIFY2(agentRulesGuard(rules, id) == expected,
                         qPrintable(QStringLiteral("%1 (seed %2)").arg(id).arg(seed)));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestWaylandAppId)
#include "test_wayland_app_id.moc"
