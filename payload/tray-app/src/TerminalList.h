#pragma once

#include <filesystem>

#include "CommandLine.h"
#include "Language.h"

namespace morlune::tray_app {

// `morlune list`: the sessions recorded in `folder` on standard output, in `language`, as text
// fitted to the terminal (colour only on a terminal, never with NO_COLOR) or as JSON. Once, or
// with `--watch` as they change, told by the same notification of the folder's changes the
// window follows: on a terminal drawn in place on a screen of its own, which is left as it was
// on Ctrl+C (or SIGTERM, SIGHUP); elsewhere the whole list again, or one JSON document a line.
// Loads nothing of a window system. Returns the exit status, 0.
int runList(const std::filesystem::path& folder, ListOptions options, Language language, int argc,
            char** argv);

}  // namespace morlune::tray_app
