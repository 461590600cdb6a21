#pragma once

#include <QIcon>
#include <QString>

// An application's icon from its entry's Icon value: a name looked up in the icon theme, or an
// absolute file path. Nothing is looked up or decoded until the icon is first drawn, so a scan
// of thousands of entries costs no icon work. Names the theme lacks, files that cannot be read
// and an empty value all draw as the generic application icon.
QIcon appIcon(const QString& iconValue);

// The theme's "application-x-executable", or a plain application image drawn by the program
// where the theme has none. Lazy like appIcon().
QIcon genericAppIcon();
