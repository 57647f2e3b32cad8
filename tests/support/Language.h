#pragma once

#include <string>

namespace morlune::test {

// Reads the texts of one language until it goes out of scope, then goes back to English.
// `tag` is a preferred-language tag such as "zh-CN" or "en".
class UseLanguage {
  public:
    explicit UseLanguage(const std::string& tag);
    ~UseLanguage();
    UseLanguage(const UseLanguage&) = delete;
    UseLanguage& operator=(const UseLanguage&) = delete;
};

// Both languages, for tests that check every text in each: run the body once per entry.
inline constexpr const char* bothLanguages[] = {"en", "zh-CN"};

}  // namespace morlune::test
