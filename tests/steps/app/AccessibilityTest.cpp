/*
 * Checks when the Accessibility grants are reset: when the signing requirement codesign reports
 * for the carried app differs from that of a copy already installed. Each case lays the installed
 * copies out in a temporary folder and scripts codesign's answer for each bundle through
 * TestSystem. The checks then count the codesign runs and collect the identifiers given to
 * tccutil.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "steps/app/Accessibility.h"
#include "steps/app/AppIdentity.h"
#include "support/TempFolder.h"
#include "support/TestSystem.h"

namespace morlune::test {
namespace {

// codesign ran but failed, and its output has no `designated =>` line to compare.
const ToolRun unsigned_{true, 1, "code object is not signed at all\n"};
ToolRun signedAs(const std::string& output) {
    return {true, 0, output};
}

TEST(Accessibility, ResetsGrantsWhenTheSignatureChanged) {
    const std::string app = appBundleIdentifier();
    struct Copy {
        const char* identifier;  // "" for no identifier
        ToolRun codesign;
    };
    struct Case {
        const char* name;
        bool sandboxed;
        // Only the `designated =>` line counts: other lines and surrounding blanks make no
        // difference. Two sides without such a line count as equal, while one side without it
        // counts as a change.
        ToolRun fresh;                     // codesign of the carried app
        std::optional<Copy> system, user;  // copies in /Applications and ~/Applications
        // One run for the carried app and one for each copy compared. It is 0 where nothing needs
        // comparing, and 2 rather than 3 where the first of two copies already differs.
        int codesignRuns;
        // Not every copy's identifier is reset: in the last case the first copy has one of its
        // own, yet only the app's is expected.
        std::set<std::string> resets;
    } cases[] = {
        {"first install", false, signedAs("designated => A\n"), {}, {}, 0, {}},
        {"sandboxed",
         true,
         signedAs("designated => A\n"),
         Copy{"com.example.morlune", signedAs("designated => B\n")},
         {},
         0,
         {}},
        {"same requirement",
         false,
         signedAs("Executable=/x\ndesignated => A\n"),
         Copy{"com.example.morlune", signedAs("designated => A\n")},
         {},
         2,
         {}},
        {"signed differently",
         false,
         signedAs("designated => A\n"),
         Copy{"", signedAs("designated => B\n")},
         {},
         2,
         {app}},
        {"installed copy unsigned",
         false,
         signedAs("designated => A\n"),
         Copy{"", unsigned_},
         {},
         2,
         {app}},
        {"both unsigned", false, unsigned_, Copy{"", unsigned_}, {}, 2, {}},
        {"blanks around the line",
         false,
         signedAs("designated => A\n"),
         Copy{"", signedAs("\n \tdesignated => A \t\n")},
         {},
         2,
         {}},
        {"tools missing", false, ToolRun{}, Copy{"", ToolRun{}}, {}, 2, {}},
        {"not UTF-8",
         false,
         signedAs("designated => A\n"),
         Copy{"", signedAs("designated => \xff\n")},
         {},
         2,
         {app}},
        {"second place differs, both identifiers",
         false,
         signedAs("designated => A\n"),
         Copy{"com.example.morlune", signedAs("designated => A\n")},
         Copy{"com.acme.quillhaven", signedAs("designated => C\n")},
         3,
         {app, "com.example.morlune", "com.acme.quillhaven"}},
        {"first place differs, stops comparing",
         false,
         signedAs("designated => A\n"),
         Copy{"org.example.other", signedAs("designated => B\n")},
         Copy{app.c_str(), signedAs("designated => A\n")},
         2,
         {app}},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        TestSystem system(temp.path());
        const fs::path carried = temp / "carried" / "Morlune.app";
        std::map<fs::path, ToolRun> answers{{carried, c.fresh}};
        const MachineLocations machine = machineIn(temp.path());
        for (const auto& [copy, folder] : {std::pair{c.system, machine.applications},
                                           std::pair{c.user, system.homeFolder / "Applications"}}) {
            if (!copy) continue;
            makeBundle(folder / "Morlune.app", copy->identifier);
            answers[folder / "Morlune.app"] = copy->codesign;
        }
        // `at` throws for a bundle the case did not set up, so asking codesign about any other
        // path fails the test.
        system.onTool = [&](const std::string& tool, const std::vector<std::string>& arguments) {
            return tool == "codesign" ? answers.at(arguments.back()) : ToolRun{true, 0, {}};
        };

        const InstallPaths paths{.applications = temp / "apps",
                                 .home = temp / "home",
                                 .isSandboxed = c.sandboxed,
                                 .machine = machine};
        resetAccessibilityIfSignatureChanged({paths, system}, carried);

        const auto codesign = system.runsOf("codesign");
        EXPECT_EQ(c.codesignRuns, static_cast<int>(codesign.size()));
        for (const auto& run : codesign) {
            // Recorded without the tool's own name: two options, then the bundle path that picked
            // the scripted answer.
            ASSERT_EQ(3u, run.size());
            EXPECT_EQ("-d", run[0]);
            EXPECT_EQ("-r-", run[1]);
        }
        // A multiset keeps repeats, so an identifier reset twice fails. In the last case the
        // user's copy shares the app's identifier, and one reset is expected for both.
        std::multiset<std::string> resets;
        for (const auto& run : system.runsOf("tccutil")) {
            ASSERT_EQ(3u, run.size());
            EXPECT_EQ("reset", run[0]);
            EXPECT_EQ("Accessibility", run[1]);
            resets.insert(run[2]);
        }
        EXPECT_EQ(std::multiset<std::string>(c.resets.begin(), c.resets.end()), resets);
    }
}

}  // namespace
}  // namespace morlune::test
