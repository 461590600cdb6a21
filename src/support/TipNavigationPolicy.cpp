#include "support/TipNavigationPolicy.h"

#include "support/SupportConfig.h"

#include <QRegularExpression>

namespace {

// The scheme exactly as written (no case folding), or nothing when the text has none.
std::optional<QString> writtenScheme(const QString& text) {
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

bool isAboutAsWritten(const std::optional<QString>& scheme) {
    return scheme && *scheme == QLatin1String("about");
}

} // namespace

TipHosts TipHosts::from(const SupportConfig& config) {
    return TipHosts{config.tipServiceHost(), config.challengeHost};
}

bool isAllowedTipHost(const std::optional<QString>& host, const TipHosts& hosts) {
    if (!host)
        return false;
    const QString h = host->toLower();
    if (h.isEmpty())
        return false;
    const QString service = hosts.tipServiceHost.toLower();
    if (!service.isEmpty() && (h == service || h.endsWith(QLatin1Char('.') + service)))
        return true;
    return !hosts.challengeHost.isEmpty() && h == hosts.challengeHost.toLower();
}

NavigationDecision navigationDecision(const std::optional<QString>& url, const TipHosts& hosts) {
    const std::optional<ParsedRequest> r = parse(url);
    if (!r)
        return {NavigationPolicy::Cancel, std::nullopt};
    if (isAboutAsWritten(r->scheme))
        return {NavigationPolicy::Allow, std::nullopt};
    if (isAllowedTipHost(r->host, hosts))
        return {NavigationPolicy::Allow, std::nullopt};
    if (isWebScheme(r->scheme))
        return {NavigationPolicy::Cancel, r->url};
    return {NavigationPolicy::Cancel, std::nullopt};
}

NewWindowDecision newWindowDecision(const std::optional<QString>& url, const TipHosts& hosts) {
    const std::optional<ParsedRequest> r = parse(url);
    if (!r)
        return {};
    if (isAboutAsWritten(r->scheme) || isAllowedTipHost(r->host, hosts))
        return {r->url, std::nullopt};
    if (isWebScheme(r->scheme))
        return {std::nullopt, r->url};
    return {};
}

std::optional<QString> requestAddress(const QUrl& url) {
    if (url.isEmpty())
        return std::nullopt;
    return url.toString(QUrl::FullyEncoded);
}
