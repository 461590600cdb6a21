#pragma once

#include "platform/Workspace.h"

#include <QWidget>
#include <functional>

class CommandButton;
class QLabel;

// Between the header and the list while this desktop cannot hide windows yet but the user can
// change that: the reason, then an "Install" button, or, once installed, that logging out and
// back in once is all that is left. A failed install says so and offers the button again.
class HidingSetupBanner : public QWidget {
    Q_OBJECT
public:
    explicit HidingSetupBanner(QWidget* parent = nullptr);

    std::function<void()> onInstall;

    // Hidden for HidingSetup::None.
    void setState(const QString& reason, HidingSetup setup, bool installFailed);

    QString messageText() const;
    QString stepText() const;  // the log-out line or the failure line; empty when not shown
    CommandButton* installButton() const { return install_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* message_;
    QLabel* step_;
    CommandButton* install_;
};
