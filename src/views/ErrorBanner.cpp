/*
 * Draws an error text beside a warning symbol and works out the height that text needs. Measuring,
 * painting and shownText() all take their line breaks from lines() at the width given by
 * textWidth(), so the reserved height matches what is drawn. Nothing is cached: each call lays the
 * text out again.
 */
#include "views/ErrorBanner.h"

#include "theme/Symbols.h"
#include "theme/Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

namespace {

constexpr int hPad = 18;
constexpr int vPad = 8;
constexpr int spacing = 8;
constexpr qreal fontSize = 11;

qreal symbolBox() { return Symbols::boxForFontSize(fontSize); }

}  // namespace

ErrorBanner::ErrorBanner(QWidget* parent) : QWidget(parent) {
    setFont(Theme::font(fontSize));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(tr("Error"));
}

// A new text may wrap to a different number of lines, so the layout must ask for the height again
// as well as repaint.
void ErrorBanner::setText(const QString& text) {
    text_ = text;
    setAccessibleDescription(text);
    updateGeometry();
    update();
}

// With a symbol box of 14, a width of 380 leaves 380 - 36 - 8 - 14 = 322 for text. The floor of 20
// keeps the wrap width positive in a very narrow banner.
int ErrorBanner::textWidth(int width) const {
    return qMax(20, width - 2 * hPad - spacing - int(std::ceil(symbolBox())));
}

QStringList ErrorBanner::lines(int width) const {
    // Wrap at word boundaries; the last allowed line takes the rest, elided.
    QStringList out;
    QTextLayout layout(text_, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width decides how many characters the line takes, so it must be set before
        // textLength() is read.
        line.setLineWidth(width);
        if (out.size() == maxLines - 1) {
            // Takes everything from this line's start, not just what fits, so the ellipsis stands
            // for all the remaining text. simplified() turns line breaks into spaces, keeping it
            // to one line.
            const QString rest = text_.mid(line.textStart()).simplified();
            out << QFontMetricsF(font()).elidedText(rest, Qt::ElideRight, width);
            break;
        }
        out << text_.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return out;
}

QString ErrorBanner::shownText() const { return lines(textWidth(width())).join(u'\n'); }

int ErrorBanner::heightForWidth(int width) const {
    // Counts at least one line, so the banner keeps its height if the layout yields none.
    const int n = qMax<qsizetype>(1, lines(textWidth(width)).size());
    const qreal lineHeight = QFontMetricsF(font()).lineSpacing();
    return 2 * vPad + int(std::ceil(qMax(symbolBox(), n * lineHeight)));
}

QSize ErrorBanner::sizeHint() const { return {380, heightForWidth(width() > 0 ? width() : 380)}; }

// The height follows from the width: narrowing may wrap one line into two, so the size hint must
// be read again.
void ErrorBanner::resizeEvent(QResizeEvent*) { updateGeometry(); }

void ErrorBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Theme::withOpacity(Theme::error(), 0.12));
    const QStringList shown = lines(textWidth(width()));
    const QFontMetricsF metrics(font());
    const qreal textHeight = shown.size() * metrics.lineSpacing();
    const qreal box = symbolBox();
    const qreal cy = height() / 2.0;
    Symbols::paint(painter, QRectF(hPad, cy - box / 2, box, box), Symbol::ExclamationmarkTriangleFill, Theme::error());
    painter.setPen(Theme::error());
    painter.setFont(font());
    // Centres the text block on the same middle as the symbol; two lines start one line spacing
    // above it.
    qreal y = cy - textHeight / 2;
    const qreal x = hPad + box + spacing;
    for (const QString& line : shown) {
        painter.drawText(QRectF(x, y, textWidth(width()), metrics.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter,
                         line);
        y += metrics.lineSpacing();
    }
}
