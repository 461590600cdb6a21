#pragma once

#include <QPalette>

// The program always draws in its own dark appearance, whatever the desktop's theme: the
// Fusion style (which honours a palette fully) with this palette.
namespace DarkAppearance {

QPalette palette();
// Applies the style and palette to the whole application; call once, before any window.
void apply();

}  // namespace DarkAppearance
