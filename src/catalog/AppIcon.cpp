#include "catalog/AppIcon.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <optional>

namespace {

const QString genericThemeName = QStringLiteral("application-x-executable");

// Draws a neutral window shape: the generic icon where the icon theme has none.
void drawGeneric(QPainter* painter, const QRectF& rect)
{
    const qreal side = qMin(rect.width(), rect.height());
    const QRectF box(rect.center().x() - side * 0.42, rect.center().y() - side * 0.36,
                     side * 0.84, side * 0.72);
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

class LazyAppIconEngine final : public QIconEngine {
public:
    explicit LazyAppIconEngine(QString source) : source_(std::move(source)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const QIcon& icon = resolved();
        if (icon.isNull()) {
            drawGeneric(painter, rect);
            return;
        }
        const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap px = pixmap(rect.size() * dpr, mode, state);
        px.setDevicePixelRatio(dpr);
        const QSizeF logical = px.deviceIndependentSize();
        const QPointF topLeft(rect.x() + (rect.width() - logical.width()) / 2,
                              rect.y() + (rect.height() - logical.height()) / 2);
        painter->drawPixmap(topLeft, px);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        const QIcon& icon = resolved();
        if (!icon.isNull()) {
            const QPixmap px = icon.pixmap(size, mode, state);
            if (!px.isNull())
                return px;
            // A file that cannot be decoded: fall back to the generic image from now on.
            resolved_ = genericIcon();
            if (!resolved_->isNull()) {
                const QPixmap generic = resolved_->pixmap(size, mode, state);
                if (!generic.isNull())
                    return generic;
                resolved_ = QIcon();
            }
        }
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        drawGeneric(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
        painter.end();
        return QPixmap::fromImage(std::move(image));
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        const QIcon& icon = resolved();
        return icon.isNull() ? size : icon.actualSize(size, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        const QIcon& icon = resolved();
        return icon.isNull() ? QList<QSize>() : icon.availableSizes(mode, state);
    }

    QString iconName() override
    {
        return source_.startsWith(u'/') ? QString() : source_;
    }
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("VelmoraAppIcon"); }
    QIconEngine* clone() const override { return new LazyAppIconEngine(source_); }

private:
    static QIcon genericIcon()
    {
        return QIcon::hasThemeIcon(genericThemeName) ? QIcon::fromTheme(genericThemeName) : QIcon();
    }

    // Null means: draw the generic shape ourselves.
    const QIcon& resolved()
    {
        if (!resolved_)
            resolved_ = lookUp();
        return *resolved_;
    }

    QIcon lookUp() const
    {
        if (source_.startsWith(u'/'))
            return QIcon(source_);
        if (!source_.isEmpty()) {
            QIcon icon = QIcon::fromTheme(source_);
            if (icon.isNull()) {
                // Entries often name a theme icon with a file extension; menus tolerate it.
                for (const auto suffix : {u".png", u".svg", u".xpm"}) {
                    if (source_.endsWith(suffix)) {
                        icon = QIcon::fromTheme(source_.chopped(4));
                        break;
                    }
                }
            }
            if (!icon.isNull())
                return icon;
        }
        return genericIcon();
    }

    QString source_;
    std::optional<QIcon> resolved_;
};

} // namespace

QIcon appIcon(const QString& iconValue)
{
    return QIcon(new LazyAppIconEngine(iconValue.trimmed()));
}

QIcon genericAppIcon()
{
    return QIcon(new LazyAppIconEngine(QString()));
}
