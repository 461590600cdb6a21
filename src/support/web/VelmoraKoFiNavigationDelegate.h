#pragma once

#include "support/TipNavigationPolicy.h"
#include "support/UrlOpener.h"

#include <QUrl>

class QWebEnginePage;

// Forwards the tip page's two navigation hooks to the pure decisions and carries out what they
// decide. It remembers nothing between calls.
class VelmoraKoFiNavigationDelegate {
public:
    VelmoraKoFiNavigationDelegate(TipHosts hosts, UrlOpener openURL);

    // A navigation of any frame, main or embedded: true lets it load.
    bool decidePolicyForNavigation(const QUrl& url, NavigationKind kind, bool isMainFrame) const;
    // A request for a new window: never makes one. An allowed address loads in `page`.
    void handleNewWindowRequest(const QUrl& url, bool userInitiated, QWebEnginePage& page) const;

private:
    TipHosts hosts_;
    UrlOpener openURL_;
};
