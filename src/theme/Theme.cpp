#include "theme/Theme.h"

#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

// The resource is compiled into a static library: register it before the first lookup.
static void initThemeResource() { Q_INIT_RESOURCE(theme); }

namespace {

// The named colours live in a resource beside the theme, so a designer can change them without
// touching code. Read once.
const QHash<QString, QColor>& namedColours() {
    static const QHash<QString, QColor> colours = [] {
        initThemeResource();
        QHash<QString, QColor> out;
        QFile file(QStringLiteral(":/theme/NamedColours.json"));
        if (!file.open(QIODevice::ReadOnly))
            return out;
        const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
        for (auto it = object.begin(); it != object.end(); ++it)
            out.insert(it.key(), QColor::fromString(it.value().toString()));
        return out;
    }();
    return colours;
}

QColor named(const char* name, QColor fallback) {
    const QColor colour = Theme::namedColour(QString::fromLatin1(name));
    return colour.isValid() ? colour : fallback;
}

QFont systemFont(qreal size, QFont::Weight weight) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(qRound(size));
    font.setWeight(weight);
    return font;
}

}  // namespace

namespace Theme {

QColor namedColour(const QString& name) { return namedColours().value(name); }

const QColor& background() {
    static const QColor c = named("Background", QColor(0x17, 0x18, 0x1c));
    return c;
}
const QColor& surface() {
    static const QColor c = named("Surface", QColor(0x27, 0x29, 0x30));
    return c;
}
const QColor& textSecondary() {
    static const QColor c = named("TextSecondary", QColor(0x9b, 0x9e, 0xa8));
    return c;
}
const QColor& textPrimary() {
    static const QColor c(255, 255, 255);
    return c;
}
const QColor& accent() {
    // The program brings its own accent: desktop themes' highlight colours are often chosen for
    // light backgrounds and would be illegible on ours.
    static const QColor c(10, 132, 255);
    return c;
}
const QColor& border() {
    static const QColor c = QColor::fromRgbF(1, 1, 1, 0.08f);
    return c;
}
const QColor& success() {
    static const QColor c(52, 199, 89);
    return c;
}
const QColor& danger() {
    static const QColor c(255, 59, 48);
    return c;
}
const QColor& warning() {
    static const QColor c(255, 159, 10);
    return c;
}
const QColor& error() {
    static const QColor c(255, 159, 10);  // the standard orange of dark interfaces
    return c;
}

const QFont& sectionHeaderFont() {
    static const QFont f = systemFont(11, QFont::DemiBold);
    return f;
}
const QFont& rowTitleFont() {
    static const QFont f = systemFont(13, QFont::DemiBold);
    return f;
}
const QFont& rowSubtitleFont() {
    static const QFont f = systemFont(11, QFont::Normal);
    return f;
}

QFont font(qreal size, QFont::Weight weight) { return systemFont(size, weight); }

QColor withOpacity(const QColor& colour, qreal opacity) {
    QColor out = colour;
    out.setAlphaF(float(colour.alphaF() * opacity));
    return out;
}

}  // namespace Theme
