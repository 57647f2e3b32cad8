#pragma once

#include <QColor>
#include <QPalette>

namespace morlune {

// A colour of the installer's own palette: one value for a dark appearance and one for a light
// appearance. Widgets resolve it against their palette whenever that palette changes, so a switch
// between light and dark needs no other call.
class ThemeColor {
  public:
    ThemeColor(QColor dark, QColor light) : dark_(dark), light_(light) {}
    explicit ThemeColor(QColor fixed) : ThemeColor(fixed, fixed) {}

    // The variant for the appearance of `palette`: dark when its window colour is darker than
    // half lightness, light otherwise.
    QColor resolve(const QPalette& palette) const;

    // The same colour with its alpha replaced in both variants.
    ThemeColor withAlpha(qreal alpha) const;

    bool operator==(const ThemeColor&) const = default;

  private:
    QColor dark_;
    QColor light_;
};

// The installer's palette. Each colour is made once, on first use, and shared.
namespace Palette {
// Neutral colours, which follow the light or dark appearance.
const ThemeColor& base();
const ThemeColor& card();
const ThemeColor& cardHi();
const ThemeColor& text();
const ThemeColor& text2();
const ThemeColor& text3();
const ThemeColor& hairline();
const ThemeColor& track();
// Accent colours, the same in both appearances.
const ThemeColor& working();
const ThemeColor& done();
const ThemeColor& doneFill();
const ThemeColor& needs();
const ThemeColor& idle();
const ThemeColor& iris();
const ThemeColor& amber();
}  // namespace Palette

}  // namespace morlune
