// Addresses a page inside the tip view may ask for, as any page may write them.
// Invariants: what stays in the view is the blank page or a page of an allowed host (the tipping
// service, its subdomains, the bot-challenge host) by the host the engine will load; what goes to
// the default browser is only ever an http or https address, and only for a link the user clicked
// in the page's own frame (or a new window the user asked for); a new window is never made.
#include "support/SupportConfig.h"
#include "support/TipNavigationPolicy.h"

#include <QUrl>

#include <cstdlib>

namespace {

void check(bool ok) {
    if (!ok)
        std::abort();
}

const TipHosts& hosts() {
    static const TipHosts h = TipHosts::from(SupportConfig::standard());
    return h;
}

// The allowed hosts spelled out here, not taken from the policy.
bool allowedHost(const QString& host) {
    const QString h = host.toLower();
    return h == QLatin1String("ko-fi.com") || h.endsWith(QLatin1String(".ko-fi.com"))
           || h == QLatin1String("challenges.cloudflare.com");
}

bool webScheme(const QUrl& url) {
    const QString s = url.scheme().toLower();
    return s == QLatin1String("http") || s == QLatin1String("https");
}

// What may load inside the view: "about:" pages (no host to reach), or an allowed host.
void checkStaysInView(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    check(url.isValid());
    if (address.startsWith(QLatin1String("about:")))
        return;
    check(url.scheme().toLower() == QLatin1String("https"));
    check(allowedHost(url.host()));
    // The engine takes the address as the policy saw it: its host, parsed again, is the same.
    check(allowedHost(QUrl(url.toString(QUrl::FullyEncoded)).host()));
}

// What started the request, taken from the input's first byte.
struct Origin {
    NavigationKind kind = NavigationKind::Other;
    bool isMainFrame = true;
    bool userInitiated = false;
};

void checkAddress(const QString& text, const Origin& origin) {
    const NavigationDecision nav = navigationDecision(text, origin.kind, origin.isMainFrame, hosts());
    if (nav.policy == NavigationPolicy::Allow) {
        check(!nav.openInBrowser);
        checkStaysInView(text);
    }
    if (nav.openInBrowser) {
        check(nav.policy == NavigationPolicy::Cancel);
        check(origin.kind == NavigationKind::LinkClicked && origin.isMainFrame);
        check(webScheme(*nav.openInBrowser) && nav.openInBrowser->isValid());
        check(!allowedHost(nav.openInBrowser->host()) || nav.openInBrowser->scheme() == QLatin1String("about"));
    }

    const NewWindowDecision win = newWindowDecision(text, origin.userInitiated, hosts());
    check(!(win.loadInView && win.openInBrowser));
    if (win.loadInView)
        checkStaysInView(text);
    if (win.openInBrowser) {
        check(origin.userInitiated);
        check(webScheme(*win.openInBrowser));
    }
    // Both decisions agree on what stays inside.
    check(bool(win.loadInView) == (nav.policy == NavigationPolicy::Allow));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 4096)
        return 0;
    Origin origin;
    origin.kind = NavigationKind(data[0] % 7);
    origin.isMainFrame = data[0] & 0x08;
    origin.userInitiated = data[0] & 0x10;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    checkAddress(text, origin);
    // As the engine hands a request over: parsed leniently, then written out in full.
    const QUrl engine(text);
    if (const std::optional<QString> address = requestAddress(engine))
        checkAddress(*address, origin);
    return 0;
}
