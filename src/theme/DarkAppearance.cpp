/*
 * Maps the theme's colours onto the roles of a Qt palette and installs that palette, together with
 * the Fusion style, for the whole application.
 */
#include "theme/DarkAppearance.h"

#include "theme/Theme.h"

#include <QApplication>
#include <QStyleFactory>

namespace DarkAppearance {

QPalette palette() {
    const QColor& background = Theme::background();
    const QColor& surface = Theme::surface();
    const QColor& textPrimary = Theme::textPrimary();
    const QColor& textSecondary = Theme::textSecondary();
    const QColor& accent = Theme::accent();

    QPalette p;
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::WindowText, textPrimary);
    p.setColor(QPalette::Base, surface);
    p.setColor(QPalette::AlternateBase, background);
    p.setColor(QPalette::ToolTipBase, surface);
    p.setColor(QPalette::ToolTipText, textPrimary);
    p.setColor(QPalette::PlaceholderText, textSecondary);
    p.setColor(QPalette::Text, textPrimary);
    p.setColor(QPalette::Button, surface);
    p.setColor(QPalette::ButtonText, textPrimary);
    p.setColor(QPalette::BrightText, Qt::white);
    // The bevel shades are derived from the theme: lighter(130) multiplies a colour's HSV value by
    // 1.3 and darker(120) divides it by 1.2, so a value of 100 becomes 130 or about 83.
    p.setColor(QPalette::Light, surface.lighter(130));
    p.setColor(QPalette::Midlight, surface.lighter(115));
    p.setColor(QPalette::Mid, surface.darker(120));
    p.setColor(QPalette::Dark, background.darker(140));
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::Highlight, accent);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, accent);
    p.setColor(QPalette::LinkVisited, accent.lighter(120));
    // The calls above set a role for all colour groups at once, so these exceptions for disabled
    // widgets must come after them.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, textSecondary);
    return p;
}

void apply() {
    // create() returns null for a style it does not know, and the current style then stays.
    // setStyle takes ownership of the new one.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    QApplication::setPalette(palette());
}

}  // namespace DarkAppearance
