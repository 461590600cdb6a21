/*
 * Sets up a web engine page whose navigations and new-window requests are decided by the delegate,
 * while its requests for desktop features are refused in the handlers connected here. Navigations
 * reach the delegate through acceptNavigationRequest, which first translates the engine's type and
 * checks a link click against the time of the last user input. New-window requests reach it
 * through a signal. A single timer, driven by the load signals, stops a load that has gone quiet.
 */
#include "support/web/TipWebPage.h"

#include "support/web/VelmoraKoFiNavigationDelegate.h"

#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineSettings>

// The delegate is kept by reference and not owned, so it must outlive the page.
TipWebPage::TipWebPage(QWebEngineProfile* profile, const VelmoraKoFiNavigationDelegate& delegate, int requestTimeoutMs,
                       QObject* parent)
    : QWebEnginePage(profile, parent), delegate_(delegate) {
    connect(this, &QWebEnginePage::newWindowRequested, this, &TipWebPage::onNewWindowRequested);

    connect(this, &QWebEnginePage::featurePermissionRequested, this,
            [this](const QUrl& origin, QWebEnginePage::Feature feature) {
                setFeaturePermission(origin, feature, QWebEnginePage::PermissionDeniedByUser);
            });
    connect(this, &QWebEnginePage::fullScreenRequested, this,
            [](QWebEngineFullScreenRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::fileSystemAccessRequested, this,
            [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::registerProtocolHandlerRequested, this,
            [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
    settings()->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings()->setAttribute(QWebEngineSettings::JavascriptCanPaste, false);
    settings()->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);

    // Like a request's timeout: the load is given up when nothing arrives for the whole interval.
    requestTimeout_.setSingleShot(true);
    requestTimeout_.setInterval(requestTimeoutMs);
    connect(&requestTimeout_, &QTimer::timeout, this, [this] { triggerAction(QWebEnginePage::Stop); });
    // start() on a running timer begins the interval again, so with 60000 ms a progress signal at
    // 50 s moves the limit to 110 s. The overload without arguments matters for loadProgress:
    // start(int) would take its percentage as a new interval in milliseconds.
    connect(this, &QWebEnginePage::loadStarted, &requestTimeout_, qOverload<>(&QTimer::start));
    connect(this, &QWebEnginePage::loadProgress, &requestTimeout_, qOverload<>(&QTimer::start));
    connect(this, &QWebEnginePage::loadFinished, &requestTimeout_, &QTimer::stop);
}

namespace {

NavigationKind kindOf(QWebEnginePage::NavigationType type) {
    switch (type) {
    case QWebEnginePage::NavigationTypeLinkClicked:
        return NavigationKind::LinkClicked;
    case QWebEnginePage::NavigationTypeTyped:
        return NavigationKind::Typed;
    case QWebEnginePage::NavigationTypeFormSubmitted:
        return NavigationKind::FormSubmitted;
    case QWebEnginePage::NavigationTypeBackForward:
        return NavigationKind::BackForward;
    case QWebEnginePage::NavigationTypeReload:
        return NavigationKind::Reload;
    case QWebEnginePage::NavigationTypeRedirect:
        return NavigationKind::Redirect;
    default:
        return NavigationKind::Other;
    }
}

}  // namespace

bool TipWebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    NavigationKind kind = kindOf(type);
    // The timer is invalid until the first noteUserInput(), and its elapsed time means nothing
    // before that. After a click, a link navigation 1500 ms later stays LinkClicked, and one 2500
    // ms later becomes Other.
    const bool userActed = lastUserInput_.isValid() && lastUserInput_.elapsed() <= userInputWindowMs;
    if (kind == NavigationKind::LinkClicked && !userActed)
        kind = NavigationKind::Other;  // a script's doing
    return delegate_.decidePolicyForNavigation(url, kind, isMainFrame);
}

void TipWebPage::onNewWindowRequested(QWebEngineNewWindowRequest& request) {
    // Not adopting the request (no openIn) is what keeps a second page from being made.
    delegate_.handleNewWindowRequest(request.requestedUrl(), request.isUserInitiated(), *this);
}
