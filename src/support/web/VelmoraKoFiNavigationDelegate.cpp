/*
 * Converts the engine's address with requestAddress, asks a pure decision function, then acts on
 * the answer: the policy returns as a bool, an outside address goes to the opener, and one for the
 * view is loaded into the page. With an empty opener the outside address is dropped and the
 * returned policy stays the same.
 */
#include "support/web/VelmoraKoFiNavigationDelegate.h"

#include "platform/LogCategories.h"

#include <QWebEnginePage>

VelmoraKoFiNavigationDelegate::VelmoraKoFiNavigationDelegate(TipHosts hosts, UrlOpener openURL)
    : hosts_(std::move(hosts)), openURL_(std::move(openURL)) {}

bool VelmoraKoFiNavigationDelegate::decidePolicyForNavigation(const QUrl& url, NavigationKind kind,
                                                              bool isMainFrame) const {
    const NavigationDecision d = navigationDecision(requestAddress(url), kind, isMainFrame, hosts_);
    // A cancelled navigation that goes on to the browser is not logged as blocked.
    if (d.policy == NavigationPolicy::Cancel && !d.openInBrowser)
        qCDebug(lcShell) << "Tip page: blocked a navigation off the allowed pages, kind" << int(kind)
                         << (isMainFrame ? "main frame" : "embedded frame");
    if (d.openInBrowser && openURL_)
        openURL_(*d.openInBrowser);
    return d.policy == NavigationPolicy::Allow;
}

void VelmoraKoFiNavigationDelegate::handleNewWindowRequest(const QUrl& url, bool userInitiated,
                                                           QWebEnginePage& page) const {
    const NewWindowDecision d = newWindowDecision(requestAddress(url), userInitiated, hosts_);
    if (d.loadInView)
        page.load(*d.loadInView);
    if (d.openInBrowser && openURL_)
        openURL_(*d.openInBrowser);
}
