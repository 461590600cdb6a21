#pragma once

#include <QIcon>
#include <QImage>

// The program's own drawings of its "viewfinder" symbol: four corner brackets around a dot.
namespace ViewfinderIcon {

// Pixel sizes drawn one by one, so every stroke lands on whole pixels.
inline constexpr int traySizes[] = {16, 22, 24, 32, 48, 64};
inline constexpr int applicationSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
// The sizes a window carries to the window manager. Each goes to the X server as the window is
// made, before it can show; 256 alone would be three quarters of that data.
inline constexpr int windowSizes[] = {16, 22, 24, 32, 48, 64, 128};

// For the tray: light strokes with a dark rim, legible on light and dark panels alike.
QImage trayImage(int size);
QIcon trayIcon();

// The program's icon: the symbol on a dark rounded square, as its installed icon shows it.
QImage applicationImage(int size);
QIcon applicationIcon();
QIcon windowIcon();

}  // namespace ViewfinderIcon
