#pragma once

#include <gtest/gtest.h>

#include <optional>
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

#define MORLUNE_IN_BOTH_LANGUAGES(Fixture)                                                 \
    INSTANTIATE_TEST_SUITE_P(, Fixture, testing::ValuesIn(::morlune::test::bothLanguages), \
                             ::morlune::test::languageName)

}  // namespace morlune::test
