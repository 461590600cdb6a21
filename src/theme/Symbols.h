#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QRectF>

class QPainter;

// The program's own symbol drawings, made from vector paths so they stay sharp at every size and
// scale, and tinted by the caller.
enum class Symbol {
    Viewfinder,
    ViewfinderCircleFill,
    Xmark,
    RecordCircle,
    Gearshape,
    ExclamationmarkTriangleFill,
    LockShieldFill,
    ArrowUpRight,
    Magnifyingglass,
};

namespace Symbols {

// Draws the symbol fitted into `box` (kept square and centred). The weight thickens strokes the
// way a heavier font weight thickens a glyph.
void paint(QPainter& painter, const QRectF& box, Symbol symbol, const QColor& tint,
           QFont::Weight weight = QFont::Normal);

// An icon that draws the symbol afresh at whatever size and device pixel ratio it is asked for.
QIcon icon(Symbol symbol, const QColor& tint, QFont::Weight weight = QFont::Normal);

// The edge of the square a symbol takes beside text of this pixel size.
inline qreal boxForFontSize(qreal fontSize) { return fontSize * 1.25; }

}  // namespace Symbols
