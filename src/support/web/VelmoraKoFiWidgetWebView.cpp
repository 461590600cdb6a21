#include "support/web/VelmoraKoFiWidgetWebView.h"

#include "support/web/TipWebPage.h"

#include <QWebEngineProfile>

VelmoraKoFiWidgetWebView::VelmoraKoFiWidgetWebView(const QUrl& url, const SupportConfig& config, UrlOpener openURL,
                                                   QWidget* parent, int timeoutMs)
    : QWebEngineView(parent),
      // A profile without a storage name is off the record.
      profile_(new QWebEngineProfile(this)),
      delegate_(TipHosts::from(config), std::move(openURL)),
      page_(new TipWebPage(profile_, delegate_, timeoutMs, this)) {
    setPage(page_);
    setAccessibleName(tr("Ko-fi tip page"));
    page_->load(url);
}

VelmoraKoFiWidgetWebView::~VelmoraKoFiWidgetWebView() {
    // The page must go before its profile.
    delete page_;
}
