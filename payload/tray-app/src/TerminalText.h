#pragma once

#include <string>
#include <string_view>

namespace morlune::tray_app {

// Text from other programs' records made safe and measured for a terminal. A terminal takes
// control characters (C0, DEL, C1) as commands and bidirectional overrides reorder what follows,
// so none of them reaches it; bytes that are not UTF-8 show as U+FFFD. Widths are in the
// terminal's cells: CJK and emoji take two, combining marks none.

// `text` with every character a terminal would act on replaced by a space (a line break too:
// what is shown is one line), and every byte that is not UTF-8 by U+FFFD.
std::string terminalSafe(std::string_view text);

// How many cells `text`, already made safe, takes.
size_t cellsOf(std::string_view text);

// `text`, already made safe, cut to at most `cells` cells, its end marked with "…" when cut.
std::string cutToCells(std::string_view text, size_t cells);

// `text` cut or padded with spaces to exactly `cells` cells.
std::string fitToCells(std::string_view text, size_t cells);

// The first line of `text`: what comes before its first line break.
std::string_view firstLine(std::string_view text);

}  // namespace morlune::tray_app
