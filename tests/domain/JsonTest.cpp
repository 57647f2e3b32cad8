/*
 * Pins down how JSON is read, judged, serialised and written. Parsing is strict and has a depth
 * limit, a separate check tells whether the numbers would survive being written back, and
 * serialising gives no text when a string is not UTF-8. Writing a file builds on this: it compares
 * the new bytes with those on disk, and on failure leaves the old file as it was.
 */
#include "domain/Json.h"

#include <gtest/gtest.h>

#include "support/FaultySystem.h"
#include "support/RealSystem.h"
#include "support/TempFolder.h"

namespace morlune::test {
namespace {

TEST(Json, ReadsOnlyTheStrictJsonThatAgentsAndEditorsRead) {
    // A hundred levels must be read, while a hundred thousand must come back as no value instead
    // of using up the stack.
    const std::string nested = std::string(100, '[') + std::string(100, ']');
    const std::string tooDeep = std::string(100'000, '[') + std::string(100'000, ']');
    const struct {
        const char* name;
        // A std::string, since two rows contain a NUL and give their length: as a plain C string,
        // the first of them would end after "{}" and be valid.
        std::string bytes;
        bool read;
    } cases[] = {
        {"an object", R"({"hooks": {"Stop": []}, "n": 1.5})", true},
        {"a bare value", "true", true},
        {"white space around", " \n{}\n\t", true},
        {"nested as deep as anyone writes", nested, true},
        {"nested deeper than a rewrite may recurse", tooDeep, false},
        {"empty", "", false},
        {"a comment", "{} // mine", false},
        {"a block comment", "/* mine */ {}", false},
        {"a trailing comma", R"({"a": 1,})", false},
        {"a second value after the first", "{} {}", false},
        {"a NUL after the value", std::string("{}\0{\"a\":1}", 10), false},
        {"a NUL inside a text", std::string("{\"a\":\"x\0y\"}", 11), false},
        {"text that is not UTF-8", "{\"a\": \"\xff\"}", false},
        {"single quotes", "{'a': 1}", false},
        {"a number beyond a double", "[1e400]", false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.read, parseJson(c.bytes).has_value()) << c.name;
}

// Asked of bytes that parseJson read.
TEST(Json, TellsNumbersThatARewriteWouldChange) {
    const struct {
        const char* bytes;
        // What counts is the value, not the spelling: 1e2 is exact however it is written back.
        // 18446744073709551615 is the largest unsigned 64-bit integer, so one more fails, as does
        // one below the smallest signed one.
        bool exact;
    } cases[] = {
        {R"({"a": 1, "b": -7, "c": 18446744073709551615})", true},
        {"[1.5, 0.1, -2.25, 100.0, 1e2, 1E-3, 0.0, -0]", true},
        {"[18446744073709551616]", false},  // beyond 64 bits
        {"[-9223372036854775809]", false},
        {"[3.14159265358979323846]", false},  // more digits than a double holds
        {"[0.30000000000000004]", true},
    };
    for (const auto& c : cases) EXPECT_EQ(c.exact, writesBackExactly(c.bytes)) << c.bytes;
}

TEST(Json, SerialisesCompactOrIndentedAndRefusesTextThatIsNotUtf8) {
    const nlohmann::json value = {{"a", {1, 2}}, {"b", "中文"}};
    // An indent of -1 means one compact line; 2 sets the spaces for each level.
    EXPECT_EQ(R"({"a":[1,2],"b":"中文"})", serialiseJson(value, -1));
    EXPECT_EQ("{\n  \"a\": [\n    1,\n    2\n  ],\n  \"b\": \"中文\"\n}", serialiseJson(value, 2));
    EXPECT_EQ(std::nullopt, serialiseJson({{"a", "\xff"}}, 2));
}

TEST(Json, WritesAFileOnlyWhenItsBytesChangeAndNeverHalfOfIt) {
    TempFolder temp;
    const fs::path file = temp / "settings.json";
    FaultySystem system{test::realSystem()};

    ASSERT_TRUE(writeJsonFile(system, file, {{"a", 1}}, 2).ok());
    EXPECT_EQ("{\n  \"a\": 1\n}\n", readFile(file)) << "an indented document ends its line";
    ASSERT_TRUE(writeJsonFile(system, temp / "compact.json", {{"a", 1}}, -1).ok());
    EXPECT_EQ(R"({"a":1})", readFile(temp / "compact.json"));

    // The same bytes again: not even a write is tried.
    system.failAlways(FaultySystem::Operation::writeFile, EIO);
    // Success while every write is set to fail shows that the bytes were compared first.
    EXPECT_TRUE(writeJsonFile(system, file, {{"a", 1}}, 2).ok());

    const Status failed = writeJsonFile(system, file, {{"a", 2}}, 2);
    EXPECT_EQ(EIO, failed.osError());
    // Goes through the real system, because the faulty one still fails its writes with EIO; here
    // EILSEQ can only come from the text itself.
    const Status notUtf8 = writeJsonFile(test::realSystem(), file, {{"a", "\xff"}}, 2);
    EXPECT_EQ(EILSEQ, notUtf8.osError());
    EXPECT_NE(std::string::npos, notUtf8.description().find(file.string()));
    // Neither failure has touched the first content.
    EXPECT_EQ("{\n  \"a\": 1\n}\n", readFile(file));
}

}  // namespace
}  // namespace morlune::test
