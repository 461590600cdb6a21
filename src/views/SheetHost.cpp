#include "views/SheetHost.h"

#include "theme/Theme.h"

#include <QWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int margin = 8;   // between a card sheet and the content's edges, when narrow
constexpr qreal radius = 12;

} // namespace

SheetHost* SheetHost::present(QWidget* content, QWidget* sheet, Fit fit) {
    auto* host = new SheetHost(content, sheet, fit);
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
    return host;
}

SheetHost::SheetHost(QWidget* content, QWidget* sheet, Fit fit)
    : QWidget(content), sheet_(sheet), fit_(fit), previousFocus_(content->window()->focusWidget()) {
    setAttribute(Qt::WA_NoMousePropagation);
    setFocusPolicy(Qt::NoFocus);
    sheet_->setParent(this);
    sheet_->installEventFilter(this);
    setGeometry(content->rect());
    content->installEventFilter(this);
    placeSheet();
    sheet_->show();
}

void SheetHost::dismiss() {
    QWidget* content = parentWidget();
    if (content)
        content->removeEventFilter(this);
    hide();
    if (previousFocus_ && previousFocus_->isVisible() && !isAncestorOf(previousFocus_))
        previousFocus_->setFocus(Qt::OtherFocusReason);
    deleteLater();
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
    if (fit_ == Fit::Fill) {
        sheet_->setGeometry(rect());
        return;
    }
    const int w = qMin(sheet_->sizeHint().width(), width() - 2 * margin);
    const int h = qMin(sheet_->hasHeightForWidth() ? sheet_->heightForWidth(w) : sheet_->sizeHint().height(),
                       height() - 2 * margin);
    sheet_->setGeometry((width() - w) / 2, (height() - h) / 2, w, h);
    update();
}

void SheetHost::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The content below is dimmed; it takes no input while the sheet is up.
    painter.fillRect(rect(), QColor::fromRgbF(0, 0, 0, 0.55f));
    if (fit_ == Fit::Fill)
        return;
    const QRectF panel = sheet_->geometry();
    // A soft shadow, then the sheet's own background with a hairline edge.
    painter.setPen(Qt::NoPen);
    for (int i = 1; i <= 6; ++i) {
        painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.06f));
        painter.drawRoundedRect(panel.adjusted(-i, -i + 3, i, i + 3), radius + i, radius + i);
    }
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

bool SheetHost::focusNextPrevChild(bool next) {
    // Tab cycles through the sheet's controls and never leaves it.
    QList<QWidget*> chain;
    QWidget* w = sheet_;
    do {
        if (w != sheet_ && sheet_->isAncestorOf(w) && w->isVisibleTo(sheet_) && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus))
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
