/*
 * Makes icons that hold no pixels themselves: each draw asks the loader for the image at the size
 * needed. The answer has three cases: not ready draws nothing, ready with an image draws it, and
 * ready with a null image draws the generic shape.
 */
#include "catalog/AppIcon.h"

#include "catalog/AppIconLoader.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QtMath>

namespace {

// Draws a neutral window shape: the generic icon where the icon theme has none.
void drawGeneric(QPainter* painter, const QRectF& rect) {
    const qreal side = qMin(rect.width(), rect.height());
    // In a 100 by 100 rect at the origin the box runs from (8, 14) to (92, 86) and the lighter
    // content area from (14, 30) to (86, 80).
    const QRectF box(rect.center().x() - side * 0.42, rect.center().y() - side * 0.36, side * 0.84, side * 0.72);
    const qreal radius = side * 0.08;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    QPainterPath body;
    body.addRoundedRect(box, radius, radius);
    painter->fillPath(body, QColor(0x8a, 0x90, 0x99));
    const QRectF content = box.adjusted(side * 0.06, side * 0.16, -side * 0.06, -side * 0.06);
    painter->fillRect(content, QColor(0xf2, 0xf3, 0xf5));
    painter->restore();
}

// Draws what the loader has read; asks it for the image at the size drawn.
class LazyAppIconEngine final : public QIconEngine {
public:
    LazyAppIconEngine(QString source, AppIconLoader* loader) : source_(std::move(source)), loader_(loader) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        QPaintDevice* device = painter->device();
        const qreal dpr = device ? device->devicePixelRatioF() : 1.0;
        // Device pixels, rounded up: 22 units at a ratio of 1.25 give 27.5, so 28 are asked for.
        const int pixels = qCeil(qMin(rect.width(), rect.height()) * dpr);
        // The widget drawn on is updated once the image is ready.
        const AppIconLoader::Image loaded = image(pixels, dynamic_cast<QObject*>(device));
        // A device that is no QObject, such as a pixmap, went in as a null waiter.
        if (!loaded.ready)
            return;
        if (loaded.image.isNull()) {
            drawGeneric(painter, rect);
            return;
        }
        // Back to logical units: 36 pixels at a ratio of 1.5 cover 24. A smaller image is centred
        // at its own size, not enlarged.
        const QSizeF logical = QSizeF(loaded.image.size()) / dpr;
        const QRectF target(rect.x() + (rect.width() - logical.width()) / 2,
                            rect.y() + (rect.height() - logical.height()) / 2, logical.width(), logical.height());
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(target, loaded.image);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // A pixmap is a snapshot with no widget to update, so an image not ready yet leaves it
        // transparent.
        const AppIconLoader::Image loaded = this->image(qMin(size.width(), size.height()), nullptr);
        QPainter painter(&image);
        if (loaded.ready && loaded.image.isNull()) {
            drawGeneric(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
        } else if (loaded.ready) {
            // Unlike paint, this scales to fit: a 48x24 image in a 32x32 pixmap becomes 32x16,
            // placed 8 pixels down.
            const QSize fitted = loaded.image.size().scaled(size, Qt::KeepAspectRatio);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(
                QRect(QPoint((size.width() - fitted.width()) / 2, (size.height() - fitted.height()) / 2), fitted),
                loaded.image);
        }
        // The painter must let go of the image before it is moved from.
        painter.end();
        return QPixmap::fromImage(std::move(image));
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }

    // An absolute path is not a theme name, so it reports none.
    QString iconName() override { return source_.startsWith(u'/') ? QString() : source_; }
    // Even an empty source has something to draw.
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("VelmoraAppIcon"); }
    QIconEngine* clone() const override { return new LazyAppIconEngine(source_, loader_); }

private:
    AppIconLoader::Image image(int pixels, QObject* waiter) const {
        // QPointer turns null when the loader is destroyed, so an icon that outlives it gets the
        // generic shape.
        if (!loader_)
            return {true, {}};
        return loader_->image(source_, pixels, waiter);
    }

    QString source_;
    QPointer<AppIconLoader> loader_;
};

}  // namespace

// QIcon takes ownership of the engine. Trimming matters to iconName(), which tests the first
// character for a slash.
QIcon appIcon(const QString& iconValue, AppIconLoader* loader) {
    return QIcon(new LazyAppIconEngine(iconValue.trimmed(), loader));
}

QIcon genericAppIcon(AppIconLoader* loader) { return QIcon(new LazyAppIconEngine(QString(), loader)); }
