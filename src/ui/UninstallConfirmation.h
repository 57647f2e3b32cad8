#pragma once

#include <QString>
#include <functional>

#include "contract/Language.h"

class QWidget;

namespace morlune {

// Asks the user, over `window`, whether to uninstall; true only for a clear yes.
using ConfirmUninstall = std::function<bool(QWidget* window)>;

// What an uninstall removes and what it leaves, in a sentence.
QString uninstallWarning(Language language);

// The warning dialog with "Uninstall" and "Cancel", the default button that Return answers,
// which Escape and closing the dialog answer too. Runs modally until answered.
bool askToUninstall(QWidget* window, Language language);

}  // namespace morlune
