/*
 * Feeds addresses to the tip page's navigation rules and checks where each may go: into the view,
 * out to the browser, or nowhere. Tables of hand-picked addresses pin down the host rule and the
 * two decisions built on it, one for navigation and one for new windows. A seeded sweep then glues
 * addresses together from fragments and holds both decisions against a second reading of the rule,
 * written here with QUrl alone. The tests share only the constant hosts, so they can run in any
 * order.
 */
#include "support/SupportConfig.h"
#include "support/TipNavigationPolicy.h"

#include <QRandomGenerator>
#include <QtTest>

// Lets the table of clickOnlyOpensTheBrowser carry the enum in a column. The macro specialises a
// Qt template, so it has to stay outside the unnamed namespace below.
Q_DECLARE_METATYPE(NavigationKind)

namespace {

// The service comes first, the challenge host second, and the order matters: subdomains are
// accepted for the first only. No scheme is given, and the tables count on the default being
// https.
const TipHosts hosts{QStringLiteral("ko-fi.com"), QStringLiteral("challenges.cloudflare.com")};

// An independent reading of "shows inside the view": the blank family of pages, or a page on the
// service (or a subdomain of it) or on the challenge host, over https.
bool insideAllowedHosts(const QString& text) {
    // The comparison minds capitals: "About:blank" falls through, and then fails on its scheme,
    // just as the "About capitalised" row expects.
    if (text.startsWith(QLatin1String("about:")))
        return true;
    const QUrl url(text, QUrl::StrictMode);
    const QString host = url.host().toLower();
    // The full stop in ".ko-fi.com" is what keeps look-alikes out: evilko-fi.com ends in
    // "ko-fi.com" but not in ".ko-fi.com". The challenge host has to match whole.
    return url.scheme() == QLatin1String("https")
           && (host == QLatin1String("ko-fi.com") || host.endsWith(QLatin1String(".ko-fi.com"))
               || host == QLatin1String("challenges.cloudflare.com"));
}

bool isWeb(const QUrl& url) { return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"); }

}  // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data runs first and fills a
// table, and the slot without that ending then runs once for each row.
class TestTipNavigationPolicy : public QObject {
    Q_OBJECT

private slots:
    void allowedHost_data() {
        // The values streamed into a row must follow the order and types of these columns. The
        // flag "present" is there because a plain QString column cannot tell a missing host from
        // an empty one.
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("absent") << false << QString() << false;
        // Unlike the row above, this reaches the policy as an optional that holds an empty string;
        // both must be refused.
        QTest::newRow("empty") << true << QString() << false;
        QTest::newRow("service") << true << "ko-fi.com" << true;
        QTest::newRow("service in capitals") << true << "KO-FI.COM" << true;
        QTest::newRow("subdomain in capitals") << true << "WIDGETS.KO-FI.COM" << true;
        QTest::newRow("deep subdomain") << true << "a.b.c.ko-fi.com" << true;
        QTest::newRow("suffix without full stop") << true << "evilko-fi.com" << false;
        // Matching the start of the host would let this one in; only its end says who owns it.
        QTest::newRow("service as a prefix") << true << "ko-fi.com.evil.example" << false;
        QTest::newRow("challenge host") << true << "challenges.cloudflare.com" << true;
        QTest::newRow("challenge host in capitals") << true << "Challenges.Cloudflare.COM" << true;
        // The same shape as "deep subdomain", with the opposite answer: the challenge host brings
        // no subdomains with it.
        QTest::newRow("challenge subdomain") << true << "x.challenges.cloudflare.com" << false;
        QTest::newRow("challenge parent") << true << "cloudflare.com" << false;
        QTest::newRow("other") << true << "example.com" << false;
    }
    void allowedHost() {
        QFETCH(bool, present);
        QFETCH(QString, host);
        QFETCH(bool, allowed);
        // The host text is dropped when "present" is false, so the policy sees no value at all.
        QCOMPARE(isAllowedTipHost(present ? std::optional<QString>(host) : std::nullopt, hosts), allowed);
    }

    // Navigation and new-window decisions side by side, for a link the user clicked in the page
    // itself (what else may reach the browser is in clickOnlyOpensTheBrowser); an empty
    // expected address means none.
    void decisions_data() {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allow");
        QTest::addColumn<QString>("opensInBrowser");
        QTest::addColumn<QString>("newWindowLoads");
        QTest::addColumn<QString>("newWindowOpens");
        QTest::newRow("no URL") << false << QString() << false << ""
                                << ""
                                << "";
        QTest::newRow("empty URL") << true << "" << false << ""
                                   << ""
                                   << "";
        QTest::newRow("blank page") << true << "about:blank" << true << ""
                                    << "about:blank"
                                    << "";
        QTest::newRow("srcdoc") << true << "about:srcdoc" << true << ""
                                << "about:srcdoc"
                                << "";
        // Not one of the view's blank pages, because of the capital, and not a web address either,
        // so it neither loads nor opens.
        QTest::newRow("About capitalised") << true << "About:blank" << false << ""
                                           << ""
                                           << "";
        QTest::newRow("tip page") << true << "https://ko-fi.com/brisklet/?widget=true" << true << ""
                                  << "https://ko-fi.com/brisklet/?widget=true"
                                  << "";
        // The expected address has its host in lower case because QUrl lowers a host as it parses;
        // the path keeps its case.
        QTest::newRow("capital subdomain") << true << "https://WIDGETS.KO-FI.COM/x" << true << ""
                                           << "https://widgets.ko-fi.com/x"
                                           << "";
        QTest::newRow("challenge page") << true << "https://challenges.cloudflare.com/cdn-cgi/x" << true << ""
                                        << "https://challenges.cloudflare.com/cdn-cgi/x"
                                        << "";
        QTest::newRow("look-alike suffix")
            << true << "https://evilko-fi.com/pay" << false << "https://evilko-fi.com/pay"
            << ""
            << "https://evilko-fi.com/pay";
        QTest::newRow("service as prefix")
            << true << "https://ko-fi.com.evil.example/" << false << "https://ko-fi.com.evil.example/"
            << ""
            << "https://ko-fi.com.evil.example/";
        // Everything before the @ is user info, so the real host is evil.example. The address goes
        // to the browser unchanged, user info included.
        QTest::newRow("user info before other host")
            << true << "https://ko-fi.com@evil.example/" << false << "https://ko-fi.com@evil.example/"
            << ""
            << "https://ko-fi.com@evil.example/";
        // The scheme is lowered on the way through QUrl, which is why the expected address begins
        // with https.
        QTest::newRow("HTTPS in capitals") << true << "HTTPS://example.com/x" << false << "https://example.com/x"
                                           << ""
                                           << "https://example.com/x";
        QTest::newRow("plain http") << true << "http://example.com/" << false << "http://example.com/"
                                    << ""
                                    << "http://example.com/";
        // The host is right but the scheme is not the one in hosts, so the view refuses the page.
        // It is still a web address, and so a click hands it to the browser.
        QTest::newRow("service over http")
            << true << "http://ko-fi.com/brisklet" << false << "http://ko-fi.com/brisklet"
            << ""
            << "http://ko-fi.com/brisklet";
        QTest::newRow("challenge host over http")
            << true << "http://challenges.cloudflare.com/x" << false << "http://challenges.cloudflare.com/x"
            << ""
            << "http://challenges.cloudflare.com/x";
        // An allowed host does not help a scheme that is neither the view's nor a web one: this is
        // refused on both sides.
        QTest::newRow("service over wss") << true << "wss://ko-fi.com/socket" << false << ""
                                          << ""
                                          << "";
        QTest::newRow("mail link") << true << "mailto:hello@ko-fi.com" << false << ""
                                   << ""
                                   << "";
        QTest::newRow("custom scheme") << true << "someapp://open?x=1" << false << ""
                                       << ""
                                       << "";
        QTest::newRow("local file") << true << "file:///etc/passwd" << false << ""
                                    << ""
                                    << "";
        QTest::newRow("script") << true << "javascript:alert(1)" << false << ""
                                << ""
                                << "";
        QTest::newRow("data") << true << "data:text/html,hi" << false << ""
                              << ""
                              << "";
        // Without a scheme the whole text parses as a relative path, so there is no host to match
        // and nothing to open.
        QTest::newRow("no scheme") << true << "ko-fi.com/brisklet" << false << ""
                                   << ""
                                   << "";
    }
    void decisions() {
        QFETCH(bool, present);
        QFETCH(QString, url);
        QFETCH(bool, allow);
        QFETCH(QString, opensInBrowser);
        QFETCH(QString, newWindowLoads);
        QFETCH(QString, newWindowOpens);
        // Keeps "no URL" and "empty URL" apart: the first becomes nullopt, the second an optional
        // that holds "".
        const std::optional<QString> input = present ? std::optional<QString>(url) : std::nullopt;
        // Turns a table cell into the optional the decisions return. An empty cell must become
        // nullopt, as an optional holding an empty QUrl would not compare equal to it.
        const auto expected = [](const QString& s) {
            return s.isEmpty() ? std::nullopt : std::optional<QUrl>(QUrl(s));
        };

        // A clicked link in the main frame is the one combination that may open the browser, so
        // the table can show both outcomes.
        const NavigationDecision nav = navigationDecision(input, NavigationKind::LinkClicked, true, hosts);
        QCOMPARE(nav.policy, allow ? NavigationPolicy::Allow : NavigationPolicy::Cancel);
        QCOMPARE(nav.openInBrowser, expected(opensInBrowser));

        // The flag says the user asked for the window; with false the newWindowOpens column could
        // not be met.
        const NewWindowDecision win = newWindowDecision(input, true, hosts);
        QCOMPARE(win.loadInView, expected(newWindowLoads));
        QCOMPARE(win.openInBrowser, expected(newWindowOpens));
    }

    // Only a link the user clicked in the page itself reaches the browser: a script's redirect,
    // an embedded frame, a form or a reload off the allowed pages is blocked and opens nothing.
    // What may show in the view shows there whatever started it.
    void clickOnlyOpensTheBrowser_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<NavigationKind>("kind");
        QTest::addColumn<bool>("mainFrame");
        QTest::addColumn<bool>("allow");
        QTest::addColumn<bool>("opens");
        const QString off = QStringLiteral("https://example.com/x");
        const QString on = QStringLiteral("https://ko-fi.com/x");
        // The one row that opens the browser. The rows after it change the kind or the frame, and
        // either change is enough to stop that.
        QTest::newRow("clicked link, page") << off << NavigationKind::LinkClicked << true << false << true;
        QTest::newRow("clicked link, frame") << off << NavigationKind::LinkClicked << false << false << false;
        QTest::newRow("redirect, page") << off << NavigationKind::Redirect << true << false << false;
        QTest::newRow("script, page") << off << NavigationKind::Other << true << false << false;
        QTest::newRow("frame loading") << off << NavigationKind::Other << false << false << false;
        QTest::newRow("form, page") << off << NavigationKind::FormSubmitted << true << false << false;
        QTest::newRow("typed, page") << off << NavigationKind::Typed << true << false << false;
        QTest::newRow("back, page") << off << NavigationKind::BackForward << true << false << false;
        QTest::newRow("reload, page") << off << NavigationKind::Reload << true << false << false;
        QTest::newRow("allowed redirect, frame") << on << NavigationKind::Redirect << false << true << false;
        QTest::newRow("allowed script, page") << on << NavigationKind::Other << true << true << false;
        // Only the scheme keeps this page out of the view, and being a redirect keeps it out of
        // the browser, so it goes nowhere.
        QTest::newRow("allowed host over http, redirect")
            << "http://ko-fi.com/x" << NavigationKind::Redirect << true << false << false;
        QTest::newRow("blank frame") << "about:blank" << NavigationKind::Other << false << true << false;
    }
    void clickOnlyOpensTheBrowser() {
        QFETCH(QString, url);
        QFETCH(NavigationKind, kind);
        QFETCH(bool, mainFrame);
        QFETCH(bool, allow);
        QFETCH(bool, opens);
        const NavigationDecision nav = navigationDecision(url, kind, mainFrame, hosts);
        QCOMPARE(nav.policy, allow ? NavigationPolicy::Allow : NavigationPolicy::Cancel);
        // Only the presence of an address is checked here; decisions compares the address itself.
        QCOMPARE(nav.openInBrowser.has_value(), opens);
    }

    // A window a script asks for never reaches the browser; one the user asked for does.
    void newWindowFromAScriptOpensNothing() {
        const QString off = QStringLiteral("https://example.com/x");
        // Equality with a default decision covers both outcomes at once: nothing to load and
        // nothing to open.
        QCOMPARE(newWindowDecision(off, false, hosts), NewWindowDecision{});
        QCOMPARE(newWindowDecision(off, true, hosts).openInBrowser, std::optional<QUrl>(QUrl(off)));
        const QString on = QStringLiteral("https://ko-fi.com/x");
        // The flag holds back the browser only; an allowed page still loads in the view when a
        // script asks for it.
        QCOMPARE(newWindowDecision(on, false, hosts).loadInView, std::optional<QUrl>(QUrl(on)));
    }

    // The scheme of the allowed pages is the one the service's address gives; https unless a
    // (local) service is set up over plain http.
    void hostsFollowTheServiceScheme() {
        // A local copy, so the changed service address does not reach other tests.
        SupportConfig config = SupportConfig::standard();
        QCOMPARE(TipHosts::from(config).scheme, QStringLiteral("https"));
        config.tipService = QUrl(QStringLiteral("http://127.0.0.1:8080"));
        QCOMPARE(TipHosts::from(config).scheme, QStringLiteral("http"));
        // A scheme other than http or https is not taken over; the result falls back to https.
        config.tipService = QUrl(QStringLiteral("ftp://127.0.0.1"));
        QCOMPARE(TipHosts::from(config).scheme, QStringLiteral("https"));
    }

    // The policy values keep the numbers the web engines use.
    void policyValues() {
        QCOMPARE(int(NavigationPolicy::Cancel), 0);
        QCOMPARE(int(NavigationPolicy::Allow), 1);
    }

    // Over many generated addresses: nothing outside the allowed hosts (and about:) is ever shown
    // in the view, only web addresses ever reach the browser, and no request does both.
    void sweep() {
        const QStringList schemes{"http", "https", "HTTP",       "Https", "about", "About",   "mailto",
                                  "file", "ftp",   "javascript", "data",  "blob",  "someapp", "ws"};
        // Pieces are joined with or without a full stop, so "evil" and "ko-fi.com" can give the
        // look-alike evilko-fi.com or the real subdomain evil.ko-fi.com, and "user@" puts user
        // info before a host.
        const QStringList hostParts{"ko-fi.com",
                                    "KO-FI.COM",
                                    "Ko-Fi.com",
                                    "x.ko-fi.com",
                                    "ko-fi",
                                    "com",
                                    "evil",
                                    "example.com",
                                    "challenges.cloudflare.com",
                                    "cloudflare.com",
                                    "challenges",
                                    "127.0.0.1",
                                    "user@",
                                    "xn--kofi-abc",
                                    "-",
                                    "."};
        // Only "://" gives an ordinary web address; the others yield missing hosts, opaque paths
        // or relative text.
        const QStringList separators{"://", ":", ":/", ":///", "//", ""};
        // These put the service's name into the path, the fragment, the query or behind a
        // backslash, where it must not pass for the host.
        const QStringList tails{
            "", "/", "/brisklet/?widget=true", "/@ko-fi.com", "#ko-fi.com", "?h=ko-fi.com", ":8080/x", "\\ko-fi.com"};
        // The fixed seed makes a build draw the same addresses on every run, so a failure can be
        // repeated and the counts at the end do not waver.
        QRandomGenerator random(20261216);
        int allowed = 0, opened = 0;
        for (int i = 0; i < 20000; ++i) {
            QString url = schemes[random.bounded(schemes.size())] + separators[random.bounded(separators.size())];
            // The upper bound is excluded: one to three pieces.
            const int parts = random.bounded(1, 4);
            for (int p = 0; p < parts; ++p) {
                // The first piece follows the separator directly; each later one gets a full stop
                // about half the time.
                if (p > 0 && random.bounded(2))
                    url += QLatin1Char('.');
                url += hostParts[random.bounded(hostParts.size())];
            }
            url += tails[random.bounded(tails.size())];

            // The bound is excluded, hence the + 1. This covers every kind only while the
            // enumerators count up from 0 and Other stays last.
            const auto kind = NavigationKind(random.bounded(int(NavigationKind::Other) + 1));
            const bool mainFrame = random.bounded(2);
            const NavigationDecision nav = navigationDecision(url, kind, mainFrame, hosts);
            if (nav.openInBrowser)
                QVERIFY2(kind == NavigationKind::LinkClicked && mainFrame, qPrintable(url));
            // The address is judged as it was typed, not as the policy parsed it, so a page let in
            // by a lenient parse would fail here.
            if (nav.policy == NavigationPolicy::Allow) {
                ++allowed;
                QVERIFY2(insideAllowedHosts(url), qPrintable(url));
                QVERIFY2(!nav.openInBrowser, qPrintable(url));
            }
            if (nav.openInBrowser) {
                ++opened;
                QVERIFY2(isWeb(*nav.openInBrowser), qPrintable(url));
                // Judges the address handed out, not the raw text: what goes to the browser must
                // not be a page the view could have shown.
                QVERIFY2(!insideAllowedHosts(nav.openInBrowser->toString()), qPrintable(url));
            }
            // Asked for as if by the user, as otherwise the browser side would stay empty and go
            // untested.
            const NewWindowDecision win = newWindowDecision(url, true, hosts);
            QVERIFY2(!(win.loadInView && win.openInBrowser), qPrintable(url));
            if (win.loadInView)
                QVERIFY2(insideAllowedHosts(url), qPrintable(url));
            if (win.openInBrowser)
                QVERIFY2(isWeb(*win.openInBrowser), qPrintable(url));
        }
        // The generator reaches both sides of the policy.
        QVERIFY(allowed > 100);
        // The checks in the loop sit behind conditions, so a policy that refused everything would
        // pass them all; the two counts rule that out.
        QVERIFY(opened > 100);
    }
};

// The policy needs no window system, so this main makes only a core application. The .moc file is
// included below because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestTipNavigationPolicy)
#include "test_tip_navigation_policy.moc"
