#pragma once

#include <QPalette>

namespace morlune::test {

// Application palettes whose window colour is the installer's own background in each appearance.
QPalette lightPalette();
QPalette darkPalette();

}  // namespace morlune::test
