// The installer and the app it carries choose their language by one rule: the same environment
// must give the same language in both.
#include "Language.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "domain/UserLanguage.h"
#include "support/RealSystem.h"

namespace morlune::tray_app {
namespace {

// `set` and `saved_` rely on this order: position i means the same variable in all three.
constexpr const char* variables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

// Sets the four variables for the test's life and puts back what was there.
class LocaleVariables {
  public:
    LocaleVariables() {
        // `getenv` gives null for an unset variable, so its slot stays empty, while a variable set
        // to "" is saved as an empty string. The text is copied because a later `setenv` may
        // overwrite what the pointer leads to.
        for (size_t i = 0; i < std::size(variables); ++i)
            if (const char* value = std::getenv(variables[i])) saved_[i] = value;
    }
    ~LocaleVariables() {
        // An empty slot means the variable was unset before, so it is removed rather than set to
        // "".
        for (size_t i = 0; i < std::size(variables); ++i)
            saved_[i] ? setenv(variables[i], saved_[i]->c_str(), 1) : unsetenv(variables[i]);
    }
    void set(const char* language, const char* all, const char* messages, const char* lang) {
        const char* values[] = {language, all, messages, lang};
        // Null removes the variable and "" sets it to nothing, two things the cases tell apart.
        // Writing all four leaves nothing of the case before.
        for (size_t i = 0; i < std::size(variables); ++i)
            values[i] ? setenv(variables[i], values[i], 1) : unsetenv(variables[i]);
    }

  private:
    std::optional<std::string> saved_[std::size(variables)];
};

TEST(PreferredLanguage, InstallerAndAppAgreeOnEveryEnvironment) {
    struct Case {
        const char* name;
        const char *language, *all, *messages, *lang;
        bool chinese;
    } cases[] = {
        {"nothing set", nullptr, nullptr, nullptr, nullptr, false},
        {"LANG Chinese", nullptr, nullptr, nullptr, "zh_CN.UTF-8", true},
        {"LANG Taiwan", nullptr, nullptr, nullptr, "zh_TW", true},
        {"LANG English", nullptr, nullptr, nullptr, "en_US.UTF-8", false},
        {"C locale", nullptr, nullptr, nullptr, "C.UTF-8", false},
        {"LANGUAGE first entry wins", "zh_CN:en", nullptr, nullptr, "en_US", true},
        {"LANGUAGE second entry does not count", "en:zh_CN", nullptr, nullptr, "zh_CN", false},
        {"C in LANGUAGE is passed over", "C:zh_CN", nullptr, nullptr, "en_US.UTF-8", true},
        {"empty LANGUAGE entry is passed over", ":zh_CN", nullptr, nullptr, "en_US.UTF-8", true},
        {"LANGUAGE naming a language beats LANG", ":en", nullptr, nullptr, "zh_CN", false},
        {"LANGUAGE naming none passes on", "C:POSIX", nullptr, nullptr, "zh_CN", true},
        {"empty LANGUAGE passes on", "", "zh_CN", nullptr, nullptr, true},
        {"LC_ALL before LC_MESSAGES", nullptr, "en_GB", "zh_CN", nullptr, false},
        {"LC_ALL=C decides, even over a Chinese LANG", nullptr, "C", nullptr, "zh_CN", false},
        {"empty LC_ALL passes on", nullptr, "", "zh_CN", nullptr, true},
        {"LC_MESSAGES before LANG", nullptr, nullptr, "zh_HK", "en_US", true},
        {"a tag that only contains zh", nullptr, nullptr, nullptr, "en_ZH", false},
    };
    // Made once, outside the loop: its destructor restores the values from before the first case.
    LocaleVariables environment;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        environment.set(c.language, c.all, c.messages, c.lang);
        const Language expected = c.chinese ? Language::chinese : Language::english;
        // Both sides are held to the table rather than to each other, so a mistake they share
        // fails too. With LANGUAGE "C:zh_CN" and LANG "en_US.UTF-8", both must pass over C and
        // answer Chinese.
        EXPECT_EQ(expected, languageIn(test::realSystem().environment())) << "installer";
        EXPECT_EQ(expected, preferredLanguage()) << "app";
    }
}

}  // namespace
}  // namespace morlune::tray_app
