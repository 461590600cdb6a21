#pragma once

#include <QAbstractButton>
#include <functional>

// The gear button in the window's top trailing corner; pressing it asks for the settings.
class SettingsMenuButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit SettingsMenuButton(std::function<void()> onTap = {}, QWidget* parent = nullptr);

    std::function<void()> onTap;

    bool isHovered() const { return isHovered_; }

    QSize sizeHint() const override { return {28, 28}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setHovered(bool hovered);

    bool isHovered_ = false;
};
