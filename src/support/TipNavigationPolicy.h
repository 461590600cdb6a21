#pragma once

#include <QString>
#include <QUrl>
#include <optional>

struct SupportConfig;

// The hosts the embedded tip page may show: the tipping service (and any subdomain of it) and
// the bot-challenge host it may route through.
struct TipHosts {
    QString tipServiceHost;
    QString challengeHost;

    static TipHosts from(const SupportConfig& config);
};

// Whether a page on this host may show inside the tip view. An absent or empty host never may.
bool isAllowedTipHost(const std::optional<QString>& host, const TipHosts& hosts);

// Navigations inside the tip view, main frame and embedded frames alike. The inputs are the
// request's address as written (absent when the request has none); only it is looked at.
enum class NavigationPolicy { Cancel = 0, Allow = 1 };

struct NavigationDecision {
    NavigationPolicy policy = NavigationPolicy::Cancel;
    std::optional<QUrl> openInBrowser;  // hand this address to the default browser
    friend bool operator==(const NavigationDecision&, const NavigationDecision&) = default;
};

NavigationDecision navigationDecision(const std::optional<QString>& url, const TipHosts& hosts);

// A request for a new window never makes one: the address loads in the same view, goes to the
// default browser, or is dropped.
struct NewWindowDecision {
    std::optional<QUrl> loadInView;
    std::optional<QUrl> openInBrowser;
    friend bool operator==(const NewWindowDecision&, const NewWindowDecision&) = default;
};

NewWindowDecision newWindowDecision(const std::optional<QString>& url, const TipHosts& hosts);

// The address of a request as the decisions take it; an empty address is no address.
std::optional<QString> requestAddress(const QUrl& url);
