#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

// Presents a sheet over a window's content as a window-modal overlay: the content below is
// dimmed and takes no pointer input, keyboard focus stays inside the sheet (Tab cycles through
// its controls), and Escape reports to onEscape. The overlay follows the content's size.
// Any view can present its sheet this way; several sheets stack, the latest on top.
class SheetHost : public QWidget {
    Q_OBJECT
public:
    enum class Fit {
        Card,  // centred, as wide as the sheet asks (at most the content's width), height to fit
        Fill,  // the sheet takes the whole content (the picker)
    };

    // Shows `sheet` (ownership passes to the overlay) over `content` at once.
    static SheetHost* present(QWidget* content, QWidget* sheet, Fit fit = Fit::Card);

    QWidget* sheet() const { return sheet_; }
    // Removes the overlay and its sheet (deleted later, so this may be called from the sheet's
    // own callbacks), and gives focus back to what held it before.
    void dismiss();

    // Escape pressed while the sheet holds focus; nothing happens when empty.
    std::function<void()> onEscape;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    SheetHost(QWidget* content, QWidget* sheet, Fit fit);
    void placeSheet();

    QWidget* sheet_;
    Fit fit_;
    QPointer<QWidget> previousFocus_;
};
