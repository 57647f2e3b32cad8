#pragma once

#include <string>
#include <vector>

#include "SessionList.h"

namespace morlune::tray_app {

// How `morlune list` draws: the terminal's width in cells, whether in colour, and in which
// language.
struct ListLook {
    size_t width = 80;
    bool colour = false;
    Language language = Language::english;
};

// The sessions as lines of text, none wider than the look's width: a heading per group ("needs
// you · 2"), then a line per session with its agent, folder, why it is listed and its age, in
// columns fitted to the width (the agent's left out first where it is narrow). Where other
// machines are followed, each machine's groups come under a heading of their own ("This
// machine", "devbox — connected"), indented below it. With colour, each state has its own,
// given with the terminal's own codes. No sessions and no other machine: one friendly line.
std::vector<std::string> listLines(const std::vector<ListedMachine>& machines,
                                   Clock::time_point now, const ListLook& look);

}  // namespace morlune::tray_app
