#include <gtest/gtest.h>

#include <set>
#include <span>
#include <string>

#include "Sentences.h"
#include "contract/Sentence.h"
#include "texts/Sentences.h"

namespace morlune::test {
namespace {

// Each program's catalogue: every entry has a key of its own and a sentence in every language,
// and each language's sentence has the same placeholders, so that no value goes missing or is
// left as "{name}" in one language only.
TEST(CatalogueTest, EverySentenceIsWholeInEveryLanguageWithTheSamePlaceholders) {
    const struct Catalogue {
        const char* program;
        std::span<const Sentence> sentences;
    } catalogues[] = {{"installer", texts::sentences}, {"app", tray_app::texts::sentences}};
    for (const Catalogue& catalogue : catalogues) {
        SCOPED_TRACE(catalogue.program);
        std::set<std::string_view> keys;
        for (const Sentence& sentence : catalogue.sentences) {
            SCOPED_TRACE(sentence.key);
            EXPECT_TRUE(keys.insert(sentence.key).second) << "a second entry of this key";
            const auto placeholders = placeholders::namesIn(sentence.in(allLanguages[0]));
            for (const Language language : allLanguages) {
                EXPECT_FALSE(sentence.in(language).empty());
                EXPECT_EQ(placeholders, placeholders::namesIn(sentence.in(language)));
            }
        }
    }
}

TEST(CatalogueTest, FillingPutsEachValueWhereItsPlaceholderStands) {
    const struct Case {
        const char* sentence;
        std::vector<placeholders::Value> values;
        const char* filled;
    } cases[] = {
        {"{agent} in {name} needs you",
         {{"name", "web-shop"}, {"agent", "Codex"}},
         "Codex in web-shop needs you"},
        {"{name} 中的 {agent} 需要你",
         {{"name", "web-shop"}, {"agent", "Codex"}},
         "web-shop 中的 Codex 需要你"},
        {"{owner}, or {owner}'s", {{"owner", "ada"}}, "ada, or ada's"},
        // A value is put in as it stands, even where it looks like a placeholder.
        {"Copy failed: {why}",
         {{"why", "{why} {path}"}, {"path", "/x"}},
         "Copy failed: {why} {path}"},
        // Braces that name no value stay, and so does a brace left open.
        {"{a} {unknown} {", {{"a", "1"}}, "1 {unknown} {"},
        {"no placeholder", {{"a", "1"}}, "no placeholder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentence);
        EXPECT_EQ(c.filled, placeholders::filled(c.sentence, c.values));
    }
}

}  // namespace
}  // namespace morlune::test
