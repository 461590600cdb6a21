/*
 * Decides whether an address may load in the tip view, goes to the default browser or is dropped.
 * Both decision functions parse the text first, then ask the same in-view test, and only then
 * consider the browser. Nothing here opens or loads anything; the result is a plain value for the
 * caller to act on.
 */
#include "support/TipNavigationPolicy.h"

#include "support/SupportConfig.h"

#include <QRegularExpression>

namespace {

// The scheme exactly as written (no case folding), or nothing when the text has none.
std::optional<QString> writtenScheme(const QString& text) {
    // Taken from the text because QUrl lowercases the scheme it parses. "About:blank" gives
    // "About" here, which the exact about test does not accept.
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.\\-]*):"));
    const QRegularExpressionMatch m = scheme.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1);
}

struct ParsedRequest {
    QUrl url;
    std::optional<QString> scheme;  // as written
    std::optional<QString> host;
};

// Text that does not parse as an address counts as no address at all.
std::optional<ParsedRequest> parse(const std::optional<QString>& text) {
    if (!text || text->isEmpty())
        return std::nullopt;
    ParsedRequest r;
    r.url = QUrl(*text, QUrl::StrictMode);
    if (!r.url.isValid())
        return std::nullopt;
    r.scheme = writtenScheme(*text);
    const QString host = r.url.host();
    // Addresses such as about:blank have no host; it stays absent rather than empty.
    if (!host.isEmpty())
        r.host = host;
    return r;
}

bool isWebScheme(const std::optional<QString>& scheme) {
    if (!scheme)
        return false;
    const QString lower = scheme->toLower();
    return lower == QLatin1String("http") || lower == QLatin1String("https");
}

bool isAboutAsWritten(const std::optional<QString>& scheme) { return scheme && *scheme == QLatin1String("about"); }

}  // namespace

TipHosts TipHosts::from(const SupportConfig& config) {
    const QString scheme = config.tipService.scheme().toLower();
    // Only a service address with the http scheme selects http; any other scheme, or none, gives
    // https.
    return TipHosts{config.tipServiceHost(), config.challengeHost,
                    scheme == QLatin1String("http") ? scheme : QStringLiteral("https")};
}

bool isAllowedTipHost(const std::optional<QString>& host, const TipHosts& hosts) {
    if (!host)
        return false;
    const QString h = host->toLower();
    if (h.isEmpty())
        return false;
    const QString service = hosts.tipServiceHost.toLower();
    // The added dot keeps the match on a label boundary: for example.com, pay.example.com passes
    // and notexample.com does not. Without the empty check, an empty service host would match
    // every host ending in a dot.
    if (!service.isEmpty() && (h == service || h.endsWith(QLatin1Char('.') + service)))
        return true;
    // The challenge host must match exactly; its subdomains are not accepted.
    return !hosts.challengeHost.isEmpty() && h == hosts.challengeHost.toLower();
}

namespace {

// Shown inside the view: about: pages, and the allowed hosts over the page's own scheme.
bool showsInView(const ParsedRequest& r, const TipHosts& hosts) {
    // Comes before the host test, which about: pages would fail for lack of a host.
    if (isAboutAsWritten(r.scheme))
        return true;
    return r.scheme && r.scheme->toLower() == hosts.scheme.toLower() && isAllowedTipHost(r.host, hosts);
}

}  // namespace

NavigationDecision navigationDecision(const std::optional<QString>& url, NavigationKind kind, bool isMainFrame,
                                      const TipHosts& hosts) {
    const std::optional<ParsedRequest> r = parse(url);
    if (!r)
        return {NavigationPolicy::Cancel, std::nullopt};
    if (showsInView(*r, hosts))
        return {NavigationPolicy::Allow, std::nullopt};
    // Reached only by addresses the view refused. With https as the page's scheme, a clicked http
    // link to the service's own host ends up here and goes to the browser.
    if (isWebScheme(r->scheme) && kind == NavigationKind::LinkClicked && isMainFrame)
        return {NavigationPolicy::Cancel, r->url};
    return {NavigationPolicy::Cancel, std::nullopt};
}

NewWindowDecision newWindowDecision(const std::optional<QString>& url, bool userInitiated, const TipHosts& hosts) {
    const std::optional<ParsedRequest> r = parse(url);
    if (!r)
        return {};
    if (showsInView(*r, hosts))
        return {r->url, std::nullopt};
    // A new window has no frame condition; the user's action alone decides. Other schemes, such as
    // mailto, are dropped even after a click.
    if (isWebScheme(r->scheme) && userInitiated)
        return {std::nullopt, r->url};
    return {};
}

std::optional<QString> requestAddress(const QUrl& url) {
    if (url.isEmpty())
        return std::nullopt;
    // The encoded form keeps spaces and non-ASCII characters percent-encoded, as the strict
    // parsing in parse() needs.
    return url.toString(QUrl::FullyEncoded);
}
