/*
 * Keeps the language that tests read in one variable, which UseLanguage sets and the text helpers
 * consult at each call.
 */
#include "support/Language.h"

namespace morlune::test {

namespace {
Language reading = Language::english;
}  // namespace

UseLanguage::UseLanguage(const std::string& tag) {
    // Answers only for LANGUAGE, so the machine's own locale variables cannot sway the result.
    reading = languageOf([&tag](const char* name) {
        return std::string(name) == "LANGUAGE" ? tag.c_str() : nullptr;
    });
}
UseLanguage::~UseLanguage() {
    reading = Language::english;
}

Language language() {
    return reading;
}

std::string localized(const std::string& chinese, const std::string& english) {
    return reading == Language::chinese ? chinese : english;
}

std::string shown(const Text& words) {
    return words.in(reading);
}

std::vector<std::string> shown(const std::vector<Text>& words) {
    std::vector<std::string> texts;
    for (const Text& each : words) texts.push_back(shown(each));
    return texts;
}

std::string languageName(const testing::TestParamInfo<const char*>& info) {
    // Cuts "zh-CN" to "zh", since GoogleTest allows no hyphen in a parameter's name.
    return std::string(info.param).substr(0, 2);
}

}  // namespace morlune::test
