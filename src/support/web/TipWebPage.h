#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWebEnginePage>

class QWebEngineNewWindowRequest;
class QWebEngineProfile;
class VelmoraKoFiNavigationDelegate;

// The tip page: every navigation of every frame, and every request for a new window, goes
// through the delegate; whatever the page asks of the desktop (camera, microphone, location,
// notifications, clipboard, screen capture, full screen, files, protocol handlers) is refused;
// a load that receives nothing for the request timeout is stopped.
class TipWebPage : public QWebEnginePage {
    Q_OBJECT
public:
    TipWebPage(QWebEngineProfile* profile, const VelmoraKoFiNavigationDelegate& delegate, int requestTimeoutMs,
               QObject* parent = nullptr);

    // The user pressed a key or a mouse button on the page's view. The engine reports a script's
    // navigation once the page has loaded, and a script's click on a link, as a link click:
    // only one that follows the user's own input within userInputWindowMs is taken as one.
    void noteUserInput() { lastUserInput_.start(); }
    static constexpr int userInputWindowMs = 2000;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    void onNewWindowRequested(QWebEngineNewWindowRequest& request);

    const VelmoraKoFiNavigationDelegate& delegate_;
    QTimer requestTimeout_;
    QElapsedTimer lastUserInput_;
};
