#pragma once

// How both programs keep and fill the sentences of their catalogues: a sentence is written whole
// in each language, with "{name}" where a value goes, so that each language orders its own words.

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "contract/Language.h"

namespace morlune {

// One entry of a catalogue: its key, and the sentence in each language. A third language is one
// more form here, in `in`, and in each entry of the two catalogues.
struct Sentence {
    std::string_view key;
    std::string_view chinese;
    std::string_view english;

    constexpr std::string_view in(Language language) const {
        return language == Language::chinese ? chinese : english;
    }
};

// The entry of `catalogue` called `key`: a key the catalogue lacks does not compile.
template <size_t size>
consteval const Sentence& sentenceOf(const Sentence (&catalogue)[size], std::string_view key) {
    for (const Sentence& entry : catalogue)
        if (entry.key == key) return entry;
    throw "the catalogue has no sentence of this key";
}

namespace placeholders {

// A placeholder's name and the words that take its place.
using Value = std::pair<std::string_view, std::string_view>;

// `sentence` with each "{name}" replaced by the value of that name. A brace that opens no
// placeholder of `values` stays as it is; a value is put in as it stands, braces and all.
inline std::string filled(std::string_view sentence, const std::vector<Value>& values) {
    std::string text;
    text.reserve(sentence.size());
    size_t from = 0;
    for (size_t open = sentence.find('{'); open != std::string_view::npos;
         open = sentence.find('{', open + 1)) {
        const size_t close = sentence.find('}', open);
        if (close == std::string_view::npos) break;
        const std::string_view name = sentence.substr(open + 1, close - open - 1);
        for (const auto& [placeholder, value] : values) {
            if (placeholder != name) continue;
            text.append(sentence.substr(from, open - from)).append(value);
            from = close + 1;
            open = close;
            break;
        }
    }
    return text.append(sentence.substr(from));
}

// The names of the placeholders `sentence` holds; each language's form of a sentence holds the
// same ones.
inline std::set<std::string, std::less<>> namesIn(std::string_view sentence) {
    std::set<std::string, std::less<>> names;
    for (size_t open = sentence.find('{'); open != std::string_view::npos;
         open = sentence.find('{', open + 1)) {
        const size_t close = sentence.find('}', open);
        if (close == std::string_view::npos) break;
        names.emplace(sentence.substr(open + 1, close - open - 1));
    }
    return names;
}

}  // namespace placeholders

}  // namespace morlune
