#pragma once

#include "support/SupportConfig.h"
#include "support/UrlOpener.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QVBoxLayout;
class VelmoraKoFiWidgetWebView;

// The one-time tip: a header with "Done" over the embedded tip page. The page is made and loaded
// each time the sheet is shown and discarded when it is hidden, so nothing of it outlives an
// opening and every opening loads it afresh.
class VelmoraOneTimeTipSheet : public QWidget {
    Q_OBJECT
public:
    explicit VelmoraOneTimeTipSheet(QWidget* parent = nullptr);
    VelmoraOneTimeTipSheet(SupportConfig config, UrlOpener openURL, QWidget* parent = nullptr);
    ~VelmoraOneTimeTipSheet() override;

    // Closes the sheet and clears its presenter's flag: "Done", Return.
    std::function<void()> dismiss;

    // The page while the sheet is shown; null otherwise.
    VelmoraKoFiWidgetWebView* webView() const;

    QSize sizeHint() const override { return {560, 720}; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void requestDismiss();

    SupportConfig config_;
    UrlOpener openURL_;
    QVBoxLayout* pageArea_;
    QPointer<VelmoraKoFiWidgetWebView> webView_;
};
