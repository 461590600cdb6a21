#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

// Presents a sheet over a window's content as a window-modal overlay: the content below takes
// no pointer input, is disabled and is left out of the tree screen readers walk (as behind a
// modal dialog); keyboard focus stays inside the sheet (Tab cycles through its controls) and
// goes back where it was when the sheet leaves; Escape reports to onEscape. The overlay follows
// the content's size. Any view can present its sheet this way; several sheets stack, the
// latest on top, and only the top one is reachable.
class SheetHost : public QWidget {
    Q_OBJECT
public:
    enum class Fit {
        Card,     // centred, as wide as the sheet asks (at most the content's width), height to fit;
                  // the content is dimmed
        Fill,     // the sheet takes the whole content (the picker)
        Popover,  // hangs from `anchor` (its top trailing corner), as tall as it asks but never past
                  // the content's bottom; the content is not dimmed, and a press outside the sheet
                  // reports to onEscape
    };

    // Shows `sheet` (ownership passes to the overlay) over `content` at once.
    static SheetHost* present(QWidget* content, QWidget* sheet, Fit fit = Fit::Card,
                              std::function<QPoint()> anchor = {});

    QWidget* sheet() const { return sheet_; }
    Fit fit() const { return fit_; }
    // Removes the overlay and its sheet (deleted later, so this may be called from the sheet's
    // own callbacks), and gives focus back to what held it before.
    void dismiss();

    // Escape pressed while the sheet holds focus (or, for a popover, a press outside it);
    // nothing happens when empty.
    std::function<void()> onEscape;

    // Space between a sheet and the content's edges.
    static constexpr int margin = 8;
    static constexpr int popoverMargin = 12;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    SheetHost(QWidget* content, QWidget* sheet, Fit fit, std::function<QPoint()> anchor);
    void placeSheet();
    // Covers every other child of `content` while a sheet is up there, the top sheet excepted.
    static void coverBehindTopSheet(QWidget* content);

    QWidget* sheet_;
    Fit fit_;
    std::function<QPoint()> anchor_;
    QPointer<QWidget> previousFocus_;
    bool dismissed_ = false;
};
