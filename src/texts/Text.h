#pragma once

#include <array>
#include <iterator>
#include <string>
#include <vector>

#include "contract/Language.h"

namespace morlune {

// Words for the user in each of the installer's languages. Steps and reports hold their outcome
// as such a value, and it is shown in one language only where it reaches the user (the text
// report, the JSON report, the window), in the language the entry decided. Its words come from
// the catalogue's sentences (texts/Sentences.h).
class Text {
  public:
    Text() = default;
    // The same in every language: a path, a name, the system's own description of an error.
    static Text verbatim(const std::string& same) {
        return inEach([&](Language) { return same; });
    }
    // The form `form(language)` gives for each language.
    template <typename Form>
    static Text inEach(Form&& form) {
        Text text;
        for (const Language language : allLanguages) text.form(language) = form(language);
        return text;
    }

    const std::string& in(Language language) const { return forms_[static_cast<size_t>(language)]; }

    Text& operator+=(const Text& more) {
        for (const Language language : allLanguages) form(language) += more.in(language);
        return *this;
    }
    friend Text operator+(Text text, const Text& more) { return text += more; }
    friend Text operator+(Text text, const std::string& same) { return text += verbatim(same); }
    friend bool operator==(const Text&, const Text&) = default;

  private:
    std::string& form(Language language) { return forms_[static_cast<size_t>(language)]; }

    std::array<std::string, std::size(allLanguages)> forms_;
};

// `items` one after another with `separator` between each two.
Text joined(const std::vector<Text>& items, const Text& separator);

}  // namespace morlune
