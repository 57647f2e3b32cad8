#pragma once

#include <string>

#include "domain/StepContext.h"
#include "domain/Uninstalled.h"

namespace morlune {

// `morlune` as a command (`morlune list` in a terminal): ~/.local/bin/morlune, which the shell
// finds once that folder is on PATH (Debian's ~/.profile puts it there when it exists). It is a
// two-line script of ours that runs the installed app's program with its arguments, marked as
// ours as the desktop entries are (OwnFiles.h): a command the user made under that name, or a
// link, stays as it is.

// Where the command is put.
fs::path commandOnPath(const InstallPaths& paths);

// The script that runs exactly `program`, whatever characters its path holds.
std::string commandScript(const fs::path& program);

// After the app is in place: puts the command there, or points ours at the installed program.
// Best effort, as the menu entry: a failure leaves the shell without it, and says nothing.
void installCommand(const StepContext& context);

// Removes the command of ours; the folder an install made for it goes with the install record.
Removal removeCommand(const StepContext& context);

}  // namespace morlune
