#pragma once

#include <QString>
#include <QUrl>
#include <optional>

struct SupportConfig;

// The hosts the embedded tip page may show: the tipping service (and any subdomain of it) and
// the bot-challenge host it may route through, over the scheme the page itself is served with
// (https; a local test server may serve it over http).
struct TipHosts {
    QString tipServiceHost;
    QString challengeHost;
    QString scheme = QStringLiteral("https");

    static TipHosts from(const SupportConfig& config);
};

// Whether a page on this host may show inside the tip view. An absent or empty host never may.
bool isAllowedTipHost(const std::optional<QString>& host, const TipHosts& hosts);

// Navigations inside the tip view, main frame and embedded frames alike. The inputs are the
// request's address as written (absent when the request has none), what started it and whether
// it is the page's own frame. Pages on the allowed hosts over their scheme, and about: pages,
// load; nothing else does. Of the rest, only a link the user clicked in the page itself goes to
// the default browser: a script's redirect or an embedded frame never opens anything.
enum class NavigationPolicy { Cancel = 0, Allow = 1 };

// What started a navigation, as the web engine tells it.
enum class NavigationKind { LinkClicked, Typed, FormSubmitted, BackForward, Reload, Redirect, Other };

struct NavigationDecision {
    NavigationPolicy policy = NavigationPolicy::Cancel;
    std::optional<QUrl> openInBrowser;  // hand this address to the default browser
    friend bool operator==(const NavigationDecision&, const NavigationDecision&) = default;
};

NavigationDecision navigationDecision(const std::optional<QString>& url, NavigationKind kind, bool isMainFrame,
                                      const TipHosts& hosts);

// A request for a new window never makes one: the address loads in the same view, goes to the
// default browser (only when the user asked for it: a click, not a script), or is dropped.
struct NewWindowDecision {
    std::optional<QUrl> loadInView;
    std::optional<QUrl> openInBrowser;
    friend bool operator==(const NewWindowDecision&, const NewWindowDecision&) = default;
};

NewWindowDecision newWindowDecision(const std::optional<QString>& url, bool userInitiated, const TipHosts& hosts);

// The address of a request as the decisions take it; an empty address is no address.
std::optional<QString> requestAddress(const QUrl& url);
