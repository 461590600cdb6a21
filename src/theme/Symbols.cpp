/*
 * Draws the program's symbols as vector shapes in one colour, at any size. Each shape function
 * returns a path in the 24-unit design box, with line widths taken from the font weight, and
 * designPath chooses among them. Symbols::paint scales the path into the box it is given and fills
 * it. Icons made by Symbols::icon go through an engine that calls the same paint for each size and
 * mode.
 */
#include "theme/Symbols.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPixmap>
#include <QtMath>

namespace {

// Paths are designed in a 24 × 24 box.
constexpr qreal kDesign = 24.0;

// Tested from the heaviest down, so a weight between two steps takes the lower one. Normal gives
// 1.8 units and Medium 2.05.
qreal strokeWidth(QFont::Weight weight) {
    if (weight >= QFont::Bold)
        return 2.6;
    if (weight >= QFont::DemiBold)
        return 2.3;
    if (weight >= QFont::Medium)
        return 2.05;
    return 1.8;
}

// Turns a line into the outline of its stroke, because paint() only fills and because outlines can
// be united or cut from one another. simplified() merges overlaps, which the default odd-even fill
// would leave as holes, for example where the strokes of the cross meet.
QPainterPath stroked(const QPainterPath& centreLine, qreal width) {
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(centreLine).simplified();
}

// Four corner brackets of a square centred in the box.
QPainterPath corners(qreal inset, qreal arm) {
    // With an inset of 3.5 and an arm of 5.5, the corners lie at 3.5 and 20.5 and the first arm
    // reaches from 3.5 to 9.
    const qreal lo = inset, hi = kDesign - inset;
    QPainterPath p;
    p.moveTo(lo, lo + arm);
    p.lineTo(lo, lo);
    p.lineTo(lo + arm, lo);
    p.moveTo(hi - arm, lo);
    p.lineTo(hi, lo);
    p.lineTo(hi, lo + arm);
    p.moveTo(hi, hi - arm);
    p.lineTo(hi, hi);
    p.lineTo(hi - arm, hi);
    p.moveTo(lo + arm, hi);
    p.lineTo(lo, hi);
    p.lineTo(lo, hi - arm);
    return p;
}

QPainterPath circle(qreal cx, qreal cy, qreal r) {
    QPainterPath p;
    p.addEllipse(QPointF(cx, cy), r, r);
    return p;
}

QPainterPath viewfinder(qreal w) {
    QPainterPath p = stroked(corners(3.5, 5.5), w);
    return p.united(circle(12, 12, 1.6 + w * 0.3));
}

QPainterPath viewfinderCircleFill(qreal w) {
    // The brackets and the dot are cut out of the disc, so whatever lies behind the symbol shows
    // through them.
    return circle(12, 12, 11).subtracted(stroked(corners(7, 3.6), w * 0.85)).subtracted(circle(12, 12, 1.2 + w * 0.2));
}

QPainterPath xmark(qreal w) {
    QPainterPath p;
    p.moveTo(6, 6);
    p.lineTo(18, 18);
    p.moveTo(18, 6);
    p.lineTo(6, 18);
    return stroked(p, w * 1.1);
}

QPainterPath recordCircle(qreal w) {
    QPainterPath ring;
    ring.addEllipse(QPointF(12, 12), 9.5, 9.5);
    return stroked(ring, w).united(circle(12, 12, 5));
}

QPainterPath gearshape(qreal w) {
    QPainterPath teeth;
    for (int i = 0; i < 8; ++i) {
        QPainterPath tooth;
        tooth.addRoundedRect(QRectF(10, 1.5, 4, 6), 1, 1);
        QTransform t;
        // The calls take effect on a point from last to first: the box's centre moves to the
        // origin, the tooth turns, and the centre moves back. Eight steps of 45 degrees complete
        // the circle.
        t.translate(12, 12).rotate(i * 45.0).translate(-12, -12);
        teeth = teeth.united(t.map(tooth));
    }
    QPainterPath body = circle(12, 12, 8).united(teeth);
    // An outlined gear: the body less a ring-shaped inside, with a hub hole.
    const qreal wall = 1.4 + w;
    // At a width of 1.8 the wall is 3.2, which leaves an opening of radius 4.8. The hub is a ring
    // inside it, from 2.7 to 4.5.
    return body.subtracted(circle(12, 12, 8 - wall))
        .united(circle(12, 12, 3.6 + w * 0.5).subtracted(circle(12, 12, 3.6 + w * 0.5 - w)));
}

QPainterPath exclamationTriangle(qreal w) {
    QPainterPath tri;
    tri.moveTo(12, 2.5);
    tri.lineTo(22.5, 20.5);
    tri.lineTo(1.5, 20.5);
    tri.closeSubpath();
    // The stroke's round joins soften the corners and push each edge out by 1.2, so the base ends
    // at 21.7 instead of 20.5.
    QPainterPath body = stroked(tri, 2.4).united(tri);
    QPainterPath bar;
    bar.moveTo(12, 8.5);
    bar.lineTo(12, 13.5);
    return body.subtracted(stroked(bar, w * 1.05)).subtracted(circle(12, 17, w * 0.62));
}

QPainterPath lockShield(qreal w) {
    QPainterPath shield;
    shield.moveTo(12, 1.5);
    shield.cubicTo(15, 3.2, 18, 4, 21, 4.2);
    shield.cubicTo(21, 13, 18.5, 19, 12, 22.5);
    shield.cubicTo(5.5, 19, 3, 13, 3, 4.2);
    shield.cubicTo(6, 4, 9, 3.2, 12, 1.5);
    shield.closeSubpath();
    QPainterPath lockBody;
    lockBody.addRoundedRect(QRectF(8.2, 10.8, 7.6, 5.8), 1.2, 1.2);
    QPainterPath shackle;
    shackle.moveTo(9.9, 11);
    shackle.lineTo(9.9, 9.2);
    // Starts at the left end, where the line before it stops at (9.9, 9.2), and sweeps clockwise
    // over the top to (14.1, 9.2).
    shackle.arcTo(QRectF(9.9, 7.1, 4.2, 4.2), 180, -180);
    shackle.lineTo(14.1, 11);
    return shield.subtracted(lockBody.united(stroked(shackle, qMax(1.2, w * 0.7))));
}

QPainterPath arrowUpRight(qreal w) {
    QPainterPath p;
    p.moveTo(6, 18);
    p.lineTo(18, 6);
    p.moveTo(8.5, 6);
    p.lineTo(18, 6);
    p.lineTo(18, 15.5);
    return stroked(p, w);
}

QPainterPath magnifyingglass(qreal w) {
    QPainterPath p;
    p.addEllipse(QPointF(10.5, 10.5), 6.5, 6.5);
    // The handle starts about 6.8 from the lens's centre, against a radius of 6.5, so its round
    // cap merges with the ring.
    p.moveTo(15.3, 15.3);
    p.lineTo(20.5, 20.5);
    return stroked(p, w);
}

QPainterPath designPath(Symbol symbol, QFont::Weight weight) {
    const qreal w = strokeWidth(weight);
    switch (symbol) {
    case Symbol::Viewfinder:
        return viewfinder(w);
    case Symbol::ViewfinderCircleFill:
        return viewfinderCircleFill(w);
    case Symbol::Xmark:
        return xmark(w);
    case Symbol::RecordCircle:
        return recordCircle(w);
    case Symbol::Gearshape:
        return gearshape(w);
    case Symbol::ExclamationmarkTriangleFill:
        return exclamationTriangle(w);
    case Symbol::LockShieldFill:
        return lockShield(w);
    case Symbol::ArrowUpRight:
        return arrowUpRight(w);
    case Symbol::Magnifyingglass:
        return magnifyingglass(w);
    }
    // A value outside the enum gives an empty path, which draws nothing.
    return {};
}

class SymbolIconEngine final : public QIconEngine {
public:
    SymbolIconEngine(Symbol symbol, QColor tint, QFont::Weight weight)
        : symbol_(symbol), tint_(tint), weight_(weight) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        QColor tint = tint_;
        // Only the disabled mode differs, keeping 40 percent of the tint's opacity; the other
        // modes look alike.
        if (mode == QIcon::Disabled)
            tint.setAlphaF(tint.alphaF() * 0.4f);
        Symbols::paint(*painter, rect, symbol_, tint, weight_);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        // `size` is in device pixels already.
        QPixmap pm(size);
        // From here the painter works in logical units: a 32-pixel pixmap at scale 2 is painted as
        // a 16 by 16 box.
        pm.setDevicePixelRatio(scale);
        // A new pixmap's contents are undefined, so it must be cleared before the symbol is drawn.
        pm.fill(Qt::transparent);
        QPainter painter(&pm);
        paint(&painter, QRect(QPoint(0, 0), (QSizeF(size) / scale).toSize()), mode, state);
        return pm;
    }

    QIconEngine* clone() const override { return new SymbolIconEngine(symbol_, tint_, weight_); }

private:
    Symbol symbol_;
    QColor tint_;
    QFont::Weight weight_;
};

}  // namespace

namespace Symbols {

void paint(QPainter& painter, const QRectF& box, Symbol symbol, const QColor& tint, QFont::Weight weight) {
    const qreal side = qMin(box.width(), box.height());
    if (side <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Centres the largest square that fits. A 40 by 24 box gives a side of 24, an offset of 8 from
    // the left and a scale of 1. The shift comes before the scaling so that it is measured in the
    // box's units.
    painter.translate(box.center().x() - side / 2, box.center().y() - side / 2);
    painter.scale(side / kDesign, side / kDesign);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint);
    painter.drawPath(designPath(symbol, weight));
    painter.restore();
}

QIcon icon(Symbol symbol, const QColor& tint, QFont::Weight weight) {
    // The QIcon takes ownership of the engine.
    return QIcon(new SymbolIconEngine(symbol, tint, weight));
}

}  // namespace Symbols
