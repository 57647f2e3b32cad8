#pragma once

#include <QString>

#include "contract/Language.h"

namespace morlune {

// A text for a view, in the window's language.
inline QString text(Language language, const char* chinese, const char* english) {
    return QString::fromUtf8(language == Language::chinese ? chinese : english);
}

}  // namespace morlune
