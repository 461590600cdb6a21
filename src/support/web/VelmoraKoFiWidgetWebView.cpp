#include "support/web/VelmoraKoFiWidgetWebView.h"

#include "support/web/TipWebPage.h"

#include <QApplication>
#include <QEvent>
#include <QWebEngineProfile>

VelmoraKoFiWidgetWebView::VelmoraKoFiWidgetWebView(const QUrl& url, const SupportConfig& config, UrlOpener openURL,
                                                   QWidget* parent, int timeoutMs)
    : QWebEngineView(parent),
      // A profile without a storage name is off the record.
      profile_(new QWebEngineProfile(this)), delegate_(TipHosts::from(config), std::move(openURL)),
      page_(new TipWebPage(profile_, delegate_, timeoutMs, this)) {
    setPage(page_);
    setAccessibleName(tr("Ko-fi tip page"));
    qApp->installEventFilter(this);
    page_->load(url);
}

bool VelmoraKoFiWidgetWebView::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::KeyPress:
    case QEvent::TouchBegin:
        // Only input the window system delivered: an event a program posts is not the user's.
        if (event->spontaneous() && watched->isWidgetType()
            && (watched == this || isAncestorOf(static_cast<QWidget*>(watched))))
            page_->noteUserInput();
        break;
    default:
        break;
    }
    return QWebEngineView::eventFilter(watched, event);
}

VelmoraKoFiWidgetWebView::~VelmoraKoFiWidgetWebView() {
    qApp->removeEventFilter(this);
    // The page must go before its profile.
    delete page_;
}
