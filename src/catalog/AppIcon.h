#pragma once

#include <QIcon>
#include <QString>

class AppIconLoader;

// An application's icon from its entry's Icon value: a name looked up in the icon theme, or an
// absolute file path. Nothing is looked up or read until the icon is first drawn, and then only
// by `loader`, on its worker thread: the first drawing shows nothing and the widget drawn on is
// updated once the image is ready. Names no theme has, files that cannot be read and an empty
// value draw as the generic application icon. Without a loader (or once it is gone) every icon
// draws as the plain application image the program draws itself, reading nothing.
QIcon appIcon(const QString& iconValue, AppIconLoader* loader = nullptr);

// The theme's "application-x-executable", or a plain application image drawn by the program
// where the theme has none. Lazy like appIcon().
QIcon genericAppIcon(AppIconLoader* loader = nullptr);
