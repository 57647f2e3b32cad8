#include "texts/Text.h"

namespace morlune {

Text joined(const std::vector<Text>& items, const Text& separator) {
    Text text;
    for (size_t i = 0; i < items.size(); ++i) text += (i ? separator : Text()) + items[i];
    return text;
}

}  // namespace morlune
