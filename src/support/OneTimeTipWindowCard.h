#pragma once

#include "support/SupportConfig.h"
#include "support/UrlOpener.h"

#include <QWidget>
#include <functional>

class TipPageProcess;

// What the main window shows while the one-time tip is open: the tip sheet itself runs in a
// window of its own process (so the web engine leaves with it), and this card over the window's
// content says so and can close it. The sheet opens when the card is first shown; closing the
// sheet, or "Done" here, calls dismiss.
class OneTimeTipWindowCard : public QWidget {
    Q_OBJECT
public:
    explicit OneTimeTipWindowCard(QWidget* parent = nullptr, SupportConfig config = SupportConfig::standard(),
                                  UrlOpener openURL = desktopUrlOpener());
    ~OneTimeTipWindowCard() override;

    std::function<void()> dismiss;

    TipPageProcess* process() const { return process_; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void closeSheet();
    void finished();

    SupportConfig config_;
    UrlOpener openURL_;
    TipPageProcess* process_;
    bool started_ = false;
    bool dismissed_ = false;
};
