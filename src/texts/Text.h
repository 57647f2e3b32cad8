#pragma once

#include <string>
#include <vector>

#include "contract/Language.h"

namespace morlune {

// Words for the user in both of the installer's languages. Steps and reports hold their outcome
// as such a value, and it is shown in one language only where it reaches the user (the text
// report, the JSON report, the window), in the language the entry decided.
class Text {
  public:
    Text() = default;
    Text(std::string chinese, std::string english)
        : chinese_(std::move(chinese)), english_(std::move(english)) {}
    // The same in both languages: a path, a name, the system's own description of an error.
    static Text verbatim(const std::string& same) { return Text(same, same); }

    const std::string& in(Language language) const {
        return language == Language::chinese ? chinese_ : english_;
    }

    Text& operator+=(const Text& more) {
        chinese_ += more.chinese_;
        english_ += more.english_;
        return *this;
    }
    friend Text operator+(Text text, const Text& more) { return text += more; }
    friend Text operator+(Text text, const std::string& same) { return text += verbatim(same); }
    friend bool operator==(const Text&, const Text&) = default;

  private:
    std::string chinese_, english_;
};

// `items` one after another with `separator` between each two.
Text joined(const std::vector<Text>& items, const Text& separator);

}  // namespace morlune
