#pragma once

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

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    void onNewWindowRequested(QWebEngineNewWindowRequest& request);

    const VelmoraKoFiNavigationDelegate& delegate_;
    QTimer requestTimeout_;
};
