#pragma once

#include "catalog/AppModel.h"
#include "views/PlainButton.h"

#include <QWidget>
#include <functional>

// The row's remove control: an "xmark" in a 24 × 24 frame, over a surface circle and scaled by
// 1.1 while the pointer is on it.
class RemoveButton : public PlainButton {
    Q_OBJECT
public:
    explicit RemoveButton(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {24, 24}; }
    qreal labelScale() const { return isHovered() ? 1.1 : 1.0; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// One guarded application: icon, name, path (full path as tooltip) and, when interactive, the
// remove button. The row highlights under the pointer; only its remove button acts.
class GuardedAppRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int rowHeight = 52;  // 10 + 32 + 10
    static constexpr int iconSide = 32;
    static constexpr int hPad = 18;
    static constexpr int spacing = 12;

    GuardedAppRow(const AppModel& app, bool isInteractive, QWidget* parent = nullptr);

    const AppModel& app() const { return app_; }
    void setApp(const AppModel& app);
    std::function<void()> onRemove;

    bool isHovered() const { return hovered_; }
    void setHovered(bool hovered);
    RemoveButton* removeButton() const { return remove_; }
    // Where the path is drawn; its tooltip is the full path.
    QRect pathRect() const;
    QString shownPath() const;
    QString shownName() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    QRect textRect() const;

    AppModel app_;
    bool isInteractive_;
    bool hovered_ = false;
    RemoveButton* remove_ = nullptr;
};
