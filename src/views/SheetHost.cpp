#include "views/SheetHost.h"

#include "theme/Theme.h"
#include "views/Accessibility.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace {

constexpr qreal radius = 12;
// Set on a child the overlay disabled, so that only those are enabled again.
const char* const disabledBySheet = "velmoraDisabledBySheet";

}  // namespace

SheetHost* SheetHost::present(QWidget* content, QWidget* sheet, Fit fit, std::function<QPoint()> anchor) {
    auto* host = new SheetHost(content, sheet, fit, std::move(anchor));
    host->show();
    host->raise();
    // Focus goes into the sheet: the sheet's own choice if it made one on showing, else its
    // first control.
    QWidget* focus = sheet->focusWidget();
    if (!focus || !sheet->isAncestorOf(focus)) {
        sheet->setFocus(Qt::OtherFocusReason);
        if (!sheet->hasFocus())
            host->focusNextPrevChild(true);
    }
    // Only now: disabling the control that held focus would have sent focus elsewhere first.
    coverBehindTopSheet(content);
    return host;
}

SheetHost::SheetHost(QWidget* content, QWidget* sheet, Fit fit, std::function<QPoint()> anchor)
    : QWidget(content), sheet_(sheet), fit_(fit), anchor_(std::move(anchor)),
      previousFocus_(content->window()->focusWidget()) {
    setAttribute(Qt::WA_NoMousePropagation);
    setFocusPolicy(Qt::NoFocus);
    // For screen readers every sheet is a modal dialog (its own name, if any, is its title).
    Accessibility::makeModal(sheet_);
    sheet_->setParent(this);
    sheet_->installEventFilter(this);
    setGeometry(content->rect());
    content->installEventFilter(this);
    placeSheet();
    sheet_->show();
}

void SheetHost::dismiss() {
    if (dismissed_)
        return;
    dismissed_ = true;
    QWidget* content = parentWidget();
    if (content)
        content->removeEventFilter(this);
    hide();
    if (content)
        coverBehindTopSheet(content);
    if (previousFocus_ && previousFocus_->isVisible() && previousFocus_->isEnabled() && !isAncestorOf(previousFocus_))
        previousFocus_->setFocus(Qt::OtherFocusReason);
    deleteLater();
}

void SheetHost::coverBehindTopSheet(QWidget* content) {
    // Stacking order is child order: raise() moves a widget to the end.
    SheetHost* top = nullptr;
    for (QObject* o : content->children())
        if (auto* host = qobject_cast<SheetHost*>(o); host && !host->dismissed_)
            top = host;
    for (QObject* o : content->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow())
            continue;
        const bool cover = top && w != top;
        Accessibility::setCovered(w, cover);
        if (cover && w->isEnabled()) {
            w->setProperty(disabledBySheet, true);
            w->setEnabled(false);
        } else if (!cover && w->property(disabledBySheet).toBool()) {
            w->setProperty(disabledBySheet, false);
            w->setEnabled(true);
        }
    }
}

bool SheetHost::event(QEvent* event) {
    // A sheet whose size hint changed (a popover's panel growing a line) is placed again.
    if (event->type() == QEvent::LayoutRequest)
        placeSheet();
    return QWidget::event(event);
}

bool SheetHost::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    else if (watched == sheet_ && event->type() == QEvent::LayoutRequest)
        placeSheet();
    return QWidget::eventFilter(watched, event);
}

void SheetHost::resizeEvent(QResizeEvent*) { placeSheet(); }

void SheetHost::placeSheet() {
    switch (fit_) {
    case Fit::Fill:
        sheet_->setGeometry(rect());
        return;
    case Fit::Card: {
        const int w = qMin(sheet_->sizeHint().width(), width() - 2 * margin);
        const int h = qMin(sheet_->hasHeightForWidth() ? sheet_->heightForWidth(w) : sheet_->sizeHint().height(),
                           height() - 2 * margin);
        sheet_->setGeometry((width() - w) / 2, (height() - h) / 2, w, h);
        break;
    }
    case Fit::Popover: {
        const QPoint a = anchor_ ? anchor_() : QPoint(width() - popoverMargin, popoverMargin);
        const int top = qBound(0, a.y(), qMax(0, height() - popoverMargin));
        // The sheet learns how tall it may be before it is asked how big it wants to be.
        const int available = qMax(0, height() - top - popoverMargin);
        if (sheet_->maximumHeight() != available)
            sheet_->setMaximumHeight(available);
        const QSize hint = sheet_->sizeHint();
        const int w = qMin(hint.width(), width() - 2 * margin);
        const int h = qMin(hint.height(), available);
        const int x = qBound(margin, a.x() - w, qMax(margin, width() - margin - w));
        sheet_->setGeometry(x, top, w, h);
        break;
    }
    }
    update();
}

void SheetHost::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The content below is dimmed behind a sheet; a popover leaves it as it is.
    if (fit_ != Fit::Popover)
        painter.fillRect(rect(), QColor::fromRgbF(0, 0, 0, 0.55f));
    if (fit_ == Fit::Fill)
        return;
    const QRectF panel = sheet_->geometry();
    // A soft shadow. A card's own background with a hairline edge follows; a popover's frame
    // draws itself.
    painter.setPen(Qt::NoPen);
    for (int i = 1; i <= 6; ++i) {
        painter.setBrush(QColor::fromRgbF(0, 0, 0, fit_ == Fit::Popover ? 0.04f : 0.06f));
        painter.drawRoundedRect(panel.adjusted(-i, -i + 3, i, i + 3), radius + i, radius + i);
    }
    if (fit_ == Fit::Popover)
        return;
    painter.setBrush(Theme::background());
    painter.drawRoundedRect(panel, radius, radius);
    painter.setPen(QPen(Theme::border(), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(panel.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

void SheetHost::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && onEscape) {
        onEscape();
        return;
    }
    // Keys stop here: nothing behind a sheet acts on them.
    event->accept();
}

void SheetHost::mousePressEvent(QMouseEvent* event) {
    // A press outside a popover closes it (and goes no further); presses on a sheet's dimmed
    // surroundings are swallowed.
    if (fit_ == Fit::Popover && !sheet_->geometry().contains(event->position().toPoint()) && onEscape)
        onEscape();
    event->accept();
}

bool SheetHost::focusNextPrevChild(bool next) {
    // Tab cycles through the sheet's controls and never leaves it.
    QList<QWidget*> chain;
    QWidget* w = sheet_;
    do {
        if (w != sheet_ && sheet_->isAncestorOf(w) && w->isVisibleTo(sheet_) && w->isEnabled()
            && (w->focusPolicy() & Qt::TabFocus))
            chain.append(w);
        w = w->nextInFocusChain();
    } while (w && w != sheet_);
    if (chain.isEmpty())
        return true;
    const qsizetype at = chain.indexOf(window()->focusWidget());
    qsizetype to = 0;
    if (at < 0)
        to = next ? 0 : chain.size() - 1;
    else
        to = (at + (next ? 1 : chain.size() - 1)) % chain.size();
    chain.at(to)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}
