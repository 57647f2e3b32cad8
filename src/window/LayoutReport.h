#pragma once

#include <QString>

namespace morlune {

class WindowContent;

// Describes the laid-out window content as text: its fitting size, its frame, then each direct
// child in order with its name, its distance from the content's bottom edge and its size, e.g.
//
//     fitting 440×418
//       frame 440×418
//       glow y=144 260×260
//       ...
//
// Children are named glow, headline, subhead or uninstall, or by kind: cards for a widget laid
// out by a box layout, icon for an image view, slot for anything else. Without content the text
// is "no content view". Lays the content out first.
QString layoutReport(WindowContent* content);

}  // namespace morlune
