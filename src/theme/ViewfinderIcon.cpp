#include "theme/ViewfinderIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

// The symbol on a grid of `size` pixels, inset by `inset`: corner brackets and a centre dot,
// each edge on a whole or half pixel for the stroke width used.
QPainterPath brackets(double origin, double extent, double stroke) {
    const double half = stroke / 2;
    const double a = origin + half;
    const double b = origin + extent - half;
    const double arm = std::round(extent * 0.32);
    QPainterPath p;
    p.moveTo(a, a + arm);
    p.lineTo(a, a);
    p.lineTo(a + arm, a);
    p.moveTo(b - arm, a);
    p.lineTo(b, a);
    p.lineTo(b, a + arm);
    p.moveTo(b, b - arm);
    p.lineTo(b, b);
    p.lineTo(b - arm, b);
    p.moveTo(a + arm, b);
    p.lineTo(a, b);
    p.lineTo(a, b - arm);
    return p;
}

QImage blank(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

}  // namespace

namespace ViewfinderIcon {

QImage trayImage(int size) {
    QImage image = blank(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double stroke = std::max(2.0, std::round(size / 10.0));
    const double rim = std::max(1.0, std::round(size / 24.0));
    const double inset = rim;
    const double extent = size - 2 * inset;
    const QPainterPath path = brackets(inset, extent, stroke);
    const QPointF centre(size / 2.0, size / 2.0);
    const double dot = std::max(1.5, size * 0.11);

    // A dark rim first, then the light strokes on top: one symbol, readable on any panel.
    const QColor rimColour(0, 0, 0, 150);
    p.setPen(QPen(rimColour, stroke + 2 * rim, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(rimColour);
    p.drawEllipse(centre, dot + rim, dot + rim);

    const QColor ink(0xf5, 0xf5, 0xf7);
    p.setPen(QPen(ink, stroke, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawEllipse(centre, dot, dot);
    return image;
}

QIcon trayIcon() {
    QIcon icon;
    for (int size : traySizes)
        icon.addPixmap(QPixmap::fromImage(trayImage(size)));
    return icon;
}

// Same geometry as the installed scalable icon (a 128-unit grid): square 8..120 with radius 26,
// brackets 34..94 with a 9-unit stroke, dot of radius 8.
QImage applicationImage(int size) {
    QImage image = blank(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 128.0, size / 128.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1c, 0x1c, 0x22));
    p.drawRoundedRect(QRectF(8, 8, 112, 112), 26, 26);
    p.setPen(QPen(QColor(0xf5, 0xf5, 0xf7), 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    path.moveTo(34, 53);
    path.lineTo(34, 34);
    path.lineTo(53, 34);
    path.moveTo(75, 34);
    path.lineTo(94, 34);
    path.lineTo(94, 53);
    path.moveTo(94, 75);
    path.lineTo(94, 94);
    path.lineTo(75, 94);
    path.moveTo(53, 94);
    path.lineTo(34, 94);
    path.lineTo(34, 75);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x34, 0xc7, 0x59));
    p.drawEllipse(QPointF(64, 64), 8, 8);
    return image;
}

namespace {

template <std::size_t N>
QIcon applicationIconOf(const int (&sizes)[N]) {
    QIcon icon;
    for (int size : sizes)
        icon.addPixmap(QPixmap::fromImage(applicationImage(size)));
    return icon;
}

}  // namespace

QIcon applicationIcon() { return applicationIconOf(applicationSizes); }

QIcon windowIcon() { return applicationIconOf(windowSizes); }

}  // namespace ViewfinderIcon
