#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "texts/Text.h"

namespace morlune::test {

// Reads the texts of one language until it goes out of scope, then goes back to English.
// `tag` is a preferred-language tag such as "zh-CN" or "en", read by the installer's own rule.
class UseLanguage {
  public:
    explicit UseLanguage(const std::string& tag);
    ~UseLanguage();
    UseLanguage(const UseLanguage&) = delete;
    UseLanguage& operator=(const UseLanguage&) = delete;
};

// The language a test reads now: what it builds windows and renders reports in.
Language language();
// The Chinese text in a test that reads Chinese, else the English one.
std::string localized(const std::string& chinese, const std::string& english);
// Words of the installer as the test reads them.
std::string shown(const Text& words);
std::vector<std::string> shown(const std::vector<Text>& words);

// Both languages, for tests that check every text in each.
inline constexpr const char* bothLanguages[] = {"en", "zh-CN"};

// Mixed into a fixture for the tests that check texts, which differ by language: each of its
// tests (TEST_P) runs once per language, named ".../en" and ".../zh". Instantiate it once with
// MORLUNE_IN_BOTH_LANGUAGES. Tests that check no text run once, in English, from the fixture
// without it.
class InBothLanguages : public testing::WithParamInterface<const char*> {
  protected:
    InBothLanguages() : language_(GetParam()) {}

  private:
    UseLanguage language_;
};

// A fixture of its own for tests that check texts.
class BilingualTest : public testing::Test, public InBothLanguages {};

std::string languageName(const testing::TestParamInfo<const char*>& info);

}  // namespace morlune::test

namespace morlune {
// How a test's message shows words of the installer: in English.
inline std::ostream& operator<<(std::ostream& out, const Text& words) {
    return out << words.in(Language::english);
}
}  // namespace morlune

namespace morlune::test {

#define MORLUNE_IN_BOTH_LANGUAGES(Fixture)                                                 \
    INSTANTIATE_TEST_SUITE_P(, Fixture, testing::ValuesIn(::morlune::test::bothLanguages), \
                             ::morlune::test::languageName)

}  // namespace morlune::test
