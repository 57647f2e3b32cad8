/*
 * Runs ExtensionsStep::uninstall over a table of cases, each in its own Sandbox with the index and
 * both extension folders laid out by hand. Each case compares the reported labels, the names left
 * on disk and the index. The two failing cases pin the order of work: the index loses our entry
 * first, and only then does the copy go, so a failed index write leaves both in place.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "steps/extensions/Sandbox.h"
#include "support/Language.h"

namespace morlune::test {
namespace {

using nlohmann::json;
using Op = FaultySystem::Operation;

// What an uninstall leaves in an editor where an install put the extension beside the user's
// own, when one operation fails.
TEST(ExtensionUninstall, ReportsWhatStaysAndNeverLeavesAnEntryWithoutItsCopy) {
    const json other = {{"identifier", {{"id", "someone.other"}}}};
    const json ours = {{"identifier", {{"id", "morlune.focus"}}}, {"version", "1.2.3"}};
    const struct Case {
        const char* name;
        std::optional<Op> failing;
        bool killedSwap;  // a run killed in the middle of its swap left a copy aside
        std::vector<std::string> removed;
        std::vector<std::string> failed;
        std::vector<std::string> left;  // in the extensions folder
        // The index after the uninstall, in order, since JSON arrays compare by position.
        json listed;
    } cases[] = {
        {"everything goes",
         std::nullopt,
         true,
         {"editor extension"},
         {},
         {"extensions.json", "someone.other-1.0.0"},
         json::array({other})},
        {"index cannot be written",
         Op::writeFile,
         false,
         {},
         {"editor extension ($TMP/home/.vscode/extensions/extensions.json: Operation not "
          "permitted)"},
         {"extensions.json", "morlune.focus-1.2.3", "someone.other-1.0.0"},
         json::array({other, ours})},
        {"copy cannot be removed",
         Op::remove,
         false,
         {},
         {"editor extension ($TMP/home/.vscode/extensions/morlune.focus-1.2.3: Operation not "
          "permitted)"},
         {"extensions.json", "morlune.focus-1.2.3", "someone.other-1.0.0"},
         json::array({other})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sandbox box;
        const fs::path extensions = box.home() / ".vscode" / "extensions";
        writeFile(extensions / "extensions.json", json::array({other, ours}).dump());
        writeFile(extensions / "someone.other-1.0.0" / "package.json", "{}");
        writeFile(extensions / "morlune.focus-1.2.3" / "package.json", "{}");
        // The first case expects this folder gone too, as its list of what is left does not hold
        // it.
        if (c.killedSwap)
            writeFile(extensions / ".morlune.focus-1.2.3.installing" / "package.json", "{}");
        // Armed only once the files are laid out, so that the uninstall is what meets the failure.
        if (c.failing) box.faults.fail(*c.failing, 1, EPERM);

        const Uninstalled uninstalled = ExtensionsStep(box.context).uninstall();

        EXPECT_EQ(c.removed, shown(uninstalled.removed));
        std::vector<std::string> failed;
        for (const auto& item : shown(uninstalled.failed)) {
            std::string text = item;
            const std::string temp = box.temp.path().string();
            // The sandbox path differs from run to run, so $TMP takes its place. A failed item
            // without that path would make replace throw std::out_of_range.
            text.replace(text.find(temp), temp.size(), "$TMP");
            failed.push_back(text);
        }
        EXPECT_EQ(c.failed, failed);
        EXPECT_EQ(c.left, namesIn(extensions));
        EXPECT_EQ(c.listed, json::parse(readFile(extensions / "extensions.json")));
    }
}

}  // namespace
}  // namespace morlune::test
