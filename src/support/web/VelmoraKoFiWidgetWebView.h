#pragma once

#include "support/SupportConfig.h"
#include "support/UrlOpener.h"
#include "support/web/VelmoraKoFiNavigationDelegate.h"

#include <QUrl>
#include <QWebEngineView>

class QWebEngineProfile;
class TipWebPage;

// The embedded tip page. Made each time the tip sheet opens and loading `url` at once; its
// profile is off the record (no cookies, cache or storage written to disk), and it and its page
// go with it when the sheet closes.
class VelmoraKoFiWidgetWebView : public QWebEngineView {
    Q_OBJECT
public:
    static constexpr int requestTimeoutMs = 60'000;

    VelmoraKoFiWidgetWebView(const QUrl& url, const SupportConfig& config, UrlOpener openURL, QWidget* parent = nullptr,
                             int timeoutMs = requestTimeoutMs);
    ~VelmoraKoFiWidgetWebView() override;

    QWebEngineProfile* profile() const { return profile_; }

protected:
    // Notes the user's own clicks and keys on the page (they reach the engine's child widget).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWebEngineProfile* profile_;
    VelmoraKoFiNavigationDelegate delegate_;
    TipWebPage* page_;
};
