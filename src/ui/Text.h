#pragma once

#include <QString>
#include <string>

#include "install/Language.h"

namespace morlune {

// A text for a view, in the user's language.
inline QString text(const std::string& zh, const std::string& en) {
    return QString::fromStdString(localized(zh, en));
}

}  // namespace morlune
