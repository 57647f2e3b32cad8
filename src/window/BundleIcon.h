#pragma once

#include <QIcon>

#include "platform/System.h"

namespace morlune {

// The installer's own icon: the file in its resources folder that the installer bundle's
// Info.plist names as CFBundleIconFile. A null icon when any of it is missing.
QIcon bundleIcon(System& system);

}  // namespace morlune
