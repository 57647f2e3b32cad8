#pragma once

#include "Overview.h"
#include "theme/Palette.h"

namespace morlune::tray_app {

// The app's window keeps the installer's look, with the colours of its texts and marks made
// readable over what they lie on (WCAG AA: 4.5:1 for text, 3:1 for marks) in both appearances:
// the installer's faint greys and its accents are too light on white.
namespace RadarPalette {
// Second lines, states and ages, the counts, hints.
const ThemeColor& secondaryText();
// Folders and notes.
const ThemeColor& faintText();
// What went wrong at the user's request.
const ThemeColor& warningText();
// The keyboard focus's ring.
const ThemeColor& focus();
// A standing's dot and the radar icon's colour in the window.
ThemeColor standing(Standing standing);
}  // namespace RadarPalette

}  // namespace morlune::tray_app
