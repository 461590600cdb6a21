/*
 * Draws one application row by hand, with the remove button as its only child widget, made only
 * for interactive rows. Data enters through setApp, which the constructor also uses. The layout is
 * a chain: resizeEvent places the button, textRect ends where the button begins, and pathRect
 * takes its place within textRect. Painting and the tooltip both use pathRect, so the tip answers
 * exactly where the path is drawn.
 */
#include "views/GuardedAppRow.h"

#include "theme/Symbols.h"
#include "theme/Theme.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

RemoveButton::RemoveButton(QWidget* parent) : PlainButton(parent) {
    setFixedSize(24, 24);
    setToolTip(tr("Remove from guarded list"));
}

void RemoveButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    if (isHovered()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::surface());
        painter.drawEllipse(r);
    }
    // The box grows about the frame's centre, so hovering enlarges the mark without moving it or
    // the button.
    const qreal box = Symbols::boxForFontSize(11) * labelScale();
    Symbols::paint(painter, QRectF(r.center().x() - box / 2, r.center().y() - box / 2, box, box), Symbol::Xmark,
                   Theme::textSecondary(), QFont::DemiBold);
    if (showsFocusRing()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Theme::withOpacity(Theme::accent(), 0.85), 2));
        // A pen 2 wide runs 1 to each side of its path; inset by 1, the ring stays whole inside
        // the widget.
        painter.drawEllipse(r.adjusted(1, 1, -1, -1));
    }
}

GuardedAppRow::GuardedAppRow(const AppModel& app, bool isInteractive, QWidget* parent)
    : QWidget(parent), isInteractive_(isInteractive) {
    setFixedHeight(rowHeight);
    setAttribute(Qt::WA_Hover);
    if (isInteractive_) {
        remove_ = new RemoveButton(this);
        // The row does not remove itself, it only reports the press. onRemove is read at the
        // press, so it may be set after construction.
        connect(remove_, &QAbstractButton::clicked, this, [this] {
            if (onRemove)
                onRemove();
        });
    }
    // Comes after the button is made, because setApp also gives the button its accessible name.
    setApp(app);
}

void GuardedAppRow::setApp(const AppModel& app) {
    app_ = app;
    setAccessibleName(app.name);
    setAccessibleDescription(app.path);
    if (remove_)
        remove_->setAccessibleName(tr("Remove %1").arg(app.name));
    update();
}

void GuardedAppRow::setHovered(bool hovered) {
    if (hovered_ == hovered)
        return;
    hovered_ = hovered;
    update();
}

void GuardedAppRow::enterEvent(QEnterEvent*) { setHovered(true); }
void GuardedAppRow::leaveEvent(QEvent*) { setHovered(false); }

void GuardedAppRow::resizeEvent(QResizeEvent*) {
    // textRect reads the button's x, so the text's right edge depends on this move. In a row 400
    // wide the button goes to x = 358, y = 14.
    if (remove_)
        remove_->move(width() - hPad - remove_->width(), (rowHeight - remove_->height()) / 2);
}

QRect GuardedAppRow::textRect() const {
    const int left = hPad + iconSide + spacing;
    // A flexible spacer of at least 8 before the remove button.
    const int right = remove_ ? remove_->x() - 8 : width() - hPad;
    // For that width of 400 the text runs from 62 to 350, or to 382 without a button. The qMax
    // keeps the width from going negative in a very narrow row.
    return QRect(left, 10, qMax(0, right - left), iconSide);
}

// Centres title and path as one block with a gap of 2. With line heights of 15 and 13, 2 of the 32
// are left over, so the block starts 1 down and the path's top is 10 + 1 + 15 + 2 = 28.
QRect GuardedAppRow::pathRect() const {
    const QRect t = textRect();
    const int titleHeight = QFontMetrics(Theme::rowTitleFont()).height();
    return QRect(t.left(),
                 t.top() + (t.height() - titleHeight - 2 - QFontMetrics(Theme::rowSubtitleFont()).height()) / 2
                     + titleHeight + 2,
                 t.width(), QFontMetrics(Theme::rowSubtitleFont()).height());
}

QString GuardedAppRow::shownName() const {
    return QFontMetrics(Theme::rowTitleFont()).elidedText(app_.name, Qt::ElideRight, textRect().width());
}

namespace {

// A line or paragraph separator in an ID would break the one-line path, and two IDs that differ
// only in one would look alike: they are shown as their escapes.
QString withVisibleSeparators(QString text) {
    text.replace(QChar(0x2028), QStringLiteral("\\u2028"));
    text.replace(QChar(0x2029), QStringLiteral("\\u2029"));
    return text;
}

}  // namespace

// The separators are escaped before eliding, so the measured width includes the escapes. Eliding
// in the middle keeps both the start of the path and its last component.
QString GuardedAppRow::shownPath() const {
    return QFontMetrics(Theme::rowSubtitleFont())
        .elidedText(withVisibleSeparators(app_.path), Qt::ElideMiddle, textRect().width());
}

bool GuardedAppRow::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // Passing pathRect makes Qt hide the tip once the pointer leaves the path, though it is
        // still on the same row.
        if (pathRect().contains(help->pos()))
            QToolTip::showText(help->globalPos(), withVisibleSeparators(app_.path), this, pathRect());
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void GuardedAppRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (hovered_ && isInteractive_)
        painter.fillRect(rect(), Theme::withOpacity(Theme::surface(), 0.5));

    // The icon, fitted into 32 × 32 and clipped to a rounded rectangle; decoded only now.
    const QRectF iconRect(hPad, (rowHeight - iconSide) / 2.0, iconSide, iconSide);
    // Without the save and restore, the clip would stay in force and cut away the text drawn
    // below.
    painter.save();
    QPainterPath clip;
    clip.addRoundedRect(iconRect, 6, 6);
    painter.setClipPath(clip);
    app_.icon.paint(&painter, iconRect.toRect(), Qt::AlignCenter);
    painter.restore();

    const QRect t = textRect();
    const QRect p = pathRect();
    const int titleHeight = QFontMetrics(Theme::rowTitleFont()).height();
    painter.setFont(Theme::rowTitleFont());
    painter.setPen(Theme::textPrimary());
    // The title is placed upwards from the path's top, undoing the sum in pathRect, so the two
    // lines keep their gap whatever the fonts.
    painter.drawText(QRect(t.left(), p.top() - 2 - titleHeight, t.width(), titleHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, shownName());
    painter.setFont(Theme::rowSubtitleFont());
    painter.setPen(Theme::textSecondary());
    painter.drawText(p, Qt::AlignLeft | Qt::AlignVCenter, shownPath());
}
