#pragma once

#include <functional>

#include "window/WindowWords.h"

class QWidget;

namespace morlune {

// Asks the user, over `window`, whether to uninstall; true only for a clear yes.
using ConfirmUninstall = std::function<bool(QWidget* window)>;

// The warning dialog asking `question`, with its two answers, the one that changes nothing the
// default button that Return answers, which Escape and closing the dialog answer too. Runs
// modally until answered.
bool askToUninstall(QWidget* window, const UninstallQuestion& question);

}  // namespace morlune
