#pragma once

#include <QColor>
#include <QFont>

// The program's colours and shared fonts. Every view takes its colours from here; views apply
// their own opacities on top. Each value is made once, on first use, and never changes.
// The program always draws in its dark appearance, so these are the dark values.
namespace Theme {

const QColor& background();     // named colour "Background": windows, sheets, bars
const QColor& surface();        // named colour "Surface": raised cards, control and hover fills
const QColor& textSecondary();  // named colour "TextSecondary": secondary text and icons
const QColor& textPrimary();    // white
const QColor& accent();         // the program's accent: active title, highlights, drop target
const QColor& border();         // white at 8 % opacity: hairlines
const QColor& success();        // status icon while the Guard is active
const QColor& danger();         // status icon while the Guard is off or pending
const QColor& warning();        // subtitle while guarded applications are still visible
const QColor& error();          // the error banner

const QFont& sectionHeaderFont();  // 11, semibold
const QFont& rowTitleFont();       // 13, semibold
const QFont& rowSubtitleFont();    // 11, regular

// The system font at a size in device-independent pixels and a weight, for views that set their
// fonts inline.
QFont font(qreal size, QFont::Weight weight = QFont::Normal);

// A colour of the theme with its opacity multiplied by `opacity`.
QColor withOpacity(const QColor& colour, qreal opacity);

// One of the named colours, read from the theme's resource; invalid when the name is unknown.
QColor namedColour(const QString& name);

}  // namespace Theme
