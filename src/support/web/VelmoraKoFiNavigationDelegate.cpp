#include "support/web/VelmoraKoFiNavigationDelegate.h"

#include <QWebEnginePage>

VelmoraKoFiNavigationDelegate::VelmoraKoFiNavigationDelegate(TipHosts hosts, UrlOpener openURL)
    : hosts_(std::move(hosts)), openURL_(std::move(openURL)) {}

bool VelmoraKoFiNavigationDelegate::decidePolicyForNavigation(const QUrl& url) const {
    const NavigationDecision d = navigationDecision(requestAddress(url), hosts_);
    if (d.openInBrowser && openURL_)
        openURL_(*d.openInBrowser);
    return d.policy == NavigationPolicy::Allow;
}

void VelmoraKoFiNavigationDelegate::handleNewWindowRequest(const QUrl& url, QWebEnginePage& page) const {
    const NewWindowDecision d = newWindowDecision(requestAddress(url), hosts_);
    if (d.loadInView)
        page.load(*d.loadInView);
    if (d.openInBrowser && openURL_)
        openURL_(*d.openInBrowser);
}
