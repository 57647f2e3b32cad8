/*
 * Checks which language preferredLanguage picks for a given set of environment variables. Each row
 * of one table holds a label, the variables and the expected answer. The loop passes a lookup over
 * the row's map, so the rows supply the variables and the test sets none in its own process.
 */
#include "Language.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace morlune::radar {
namespace {

TEST(PreferredLanguage, FirstNonEmptyOfLanguageListThenLocaleVariablesDecides) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> variables;
        Language expected;
    };
    // An empty first entry skips the whole of LANGUAGE, not just that entry: with ":en" and
    // LANG=zh_CN the "en" is not tried, and LANG gives Chinese.
    const Case cases[] = {
        {"nothing set", {}, Language::english},
        {"LANG Chinese", {{"LANG", "zh_CN.UTF-8"}}, Language::chinese},
        {"LANG Taiwan", {{"LANG", "zh_TW"}}, Language::chinese},
        {"LANG English", {{"LANG", "en_US.UTF-8"}}, Language::english},
        {"C locale", {{"LANG", "C.UTF-8"}}, Language::english},
        {"LANGUAGE first entry wins",
         {{"LANGUAGE", "zh_CN:en"}, {"LANG", "en_US"}},
         Language::chinese},
        {"LANGUAGE second entry does not count",
         {{"LANGUAGE", "en:zh_CN"}, {"LANG", "zh_CN"}},
         Language::english},
        {"empty LANGUAGE passes on", {{"LANGUAGE", ""}, {"LC_ALL", "zh_CN"}}, Language::chinese},
        {"empty first entry passes on",
         {{"LANGUAGE", ":en"}, {"LANG", "zh_CN"}},
         Language::chinese},
        {"LC_ALL before LC_MESSAGES",
         {{"LC_ALL", "en_GB"}, {"LC_MESSAGES", "zh_CN"}},
         Language::english},
        {"empty LC_ALL passes on", {{"LC_ALL", ""}, {"LC_MESSAGES", "zh_CN"}}, Language::chinese},
        {"LC_MESSAGES before LANG",
         {{"LC_MESSAGES", "zh_HK"}, {"LANG", "en_US"}},
         Language::chinese},
        {"a tag that only contains zh", {{"LANG", "en_ZH"}}, Language::english},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // As with getenv, an unset variable is null and one set to nothing is "". The pointer
        // belongs to the row's map, which outlives the call.
        const auto environment = [&c](const char* name) -> const char* {
            const auto value = c.variables.find(name);
            return value == c.variables.end() ? nullptr : value->second.c_str();
        };
        EXPECT_EQ(c.expected, preferredLanguage(environment));
    }
}

}  // namespace
}  // namespace morlune::radar
