/*
 * Builds texts in several languages, by joining other texts or by filling a sentence's
 * placeholders.
 */
#include "texts/Text.h"

#include "contract/Sentence.h"
#include "texts/Sentences.h"

namespace morlune {

Text joined(const std::vector<Text>& items, const Text& separator) {
    Text text;
    // The separator goes before each item but the first, so one item gives no separator and none
    // gives an empty text.
    for (size_t i = 0; i < items.size(); ++i) text += (i ? separator : Text()) + items[i];
    return text;
}

Text texts::told(const Sentence& sentence, std::initializer_list<Filling> values) {
    return Text::inEach([&](Language language) {
        std::vector<placeholders::Value> filled;
        for (const Filling& filling : values)
            filled.emplace_back(filling.name, filling.value.in(language));
        return placeholders::filled(sentence.in(language), filled);
    });
}

}  // namespace morlune
