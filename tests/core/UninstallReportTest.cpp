/*
 * Checks how the outcome of an uninstall is put into words and an exit status. Each table row
 * lists raw removal outcomes for the app and hooks steps; these are folded into one Uninstalled,
 * passed through reportUninstall and compared field by field with the expected report. A second
 * test feeds hand-built parts straight to summarise, to hold the wording for one step to that of
 * the whole. The parameterised tests run in both languages, so the expected texts are built inside
 * the test bodies, where the language is already set.
 */
#include "core/UninstallReport.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "support/Language.h"

namespace morlune::test {
namespace {

using Outcome = std::optional<Status>;  // none: nothing of the item was there

// One step's uninstall of one item.
Uninstalled part(const std::string& item, const std::vector<Outcome>& removals) {
    Removal removal;
    // The outcomes are added in order, which matters when several fail: the report gives the first
    // reason. An empty outcome adds nothing, so an item with only those is neither removed nor
    // failed.
    for (const auto& outcome : removals) removal.add(outcome);
    Uninstalled uninstalled;
    uninstalled.record(Text::verbatim(item), removal);
    return uninstalled;
}

const Outcome removed = Status::success();
// EPERM is what yields the "Operation not permitted" in the expected reason, next to the path.
const Outcome stuck = Status::fromErrno(EPERM, "/h/s.sh");

class UninstallReportTest : public BilingualTest {};
MORLUNE_IN_BOTH_LANGUAGES(UninstallReportTest);

TEST_P(UninstallReportTest, TellsWhatWentAndWhatStaysWithWhy) {
    // Only the brackets follow the language; the path and the system's error text are the same in
    // both.
    const std::string why =
        localized("（", " (") + "/h/s.sh: Operation not permitted" + localized("）", ")");
    const struct {
        const char* name;
        // The outcomes for one item each. For hooks, {nullopt, removed, removed} gives a single
        // mention as removed, while {removed, stuck, EIO} gives a single failure with the EPERM
        // reason, and the successful removal goes unmentioned.
        std::vector<Outcome> app, hooks;
        // As the report tells it in the test's language.
        struct {
            bool complete;
            std::string headline, summary;
            std::vector<InstallStep> left;
            // These lines keep their English lead-ins, "uninstalled:" and "not removed:", in both
            // languages, unlike the headline and the summary.
            std::vector<std::string> lines;
            int exitStatus;
        } report;
    } cases[] = {
        {"nothing found",
         {std::nullopt},
         {},
         {.complete = true,
          .headline = localized("已卸载", "Uninstalled"),
          .summary = localized("没找到已安装的内容", "Nothing was installed"),
          .left = {},
          .lines = {"uninstalled: (nothing)"},
          .exitStatus = 0}},
        {"everything went",
         {removed},
         {std::nullopt, removed, removed},
         {.complete = true,
          .headline = localized("已卸载", "Uninstalled"),
          .summary = localized("已移除：App、hooks", "Removed: App, hooks"),
          .left = {},
          .lines = {"uninstalled: App, hooks"},
          .exitStatus = 0}},
        {"one removal of an item failed: the item stays, with the first reason",
         {removed},
         {removed, stuck, Status::fromErrno(EIO, "/h/other")},
         {.complete = false,
          .headline = localized("卸载未完成", "Uninstall incomplete"),
          .summary = localized("未能移除：", "Not removed: ") + "hooks" + why,
          .left = {InstallStep::hooks},
          .lines = {"uninstalled: App", "not removed: hooks" + why},
          .exitStatus = 1}},
        {"two items stay",
         {stuck},
         {stuck},
         {.complete = false,
          .headline = localized("卸载未完成", "Uninstall incomplete"),
          .summary = localized("未能移除：", "Not removed: ") + "App" + why +
                     localized("；", "; ") + "hooks" + why,
          .left = {InstallStep::app, InstallStep::hooks},
          .lines = {"uninstalled: (nothing)", "not removed: App" + why + "; hooks" + why},
          .exitStatus = 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Uninstalled uninstalled;
        // Appended in step order, app before hooks, which is the order expected in the summary and
        // in the steps left.
        uninstalled.append(InstallStep::app, part("App", c.app));
        uninstalled.append(InstallStep::hooks, part("hooks", c.hooks));
        const UninstallReport report = reportUninstall(uninstalled);
        EXPECT_EQ(c.report.complete, report.complete);
        EXPECT_EQ(c.report.headline, shown(report.headline));
        EXPECT_EQ(c.report.summary, shown(report.summary));
        EXPECT_EQ(c.report.left, report.left);
        std::vector<std::string> lines;
        for (const Text& line : report.lines) lines.push_back(shown(line));
        EXPECT_EQ(c.report.lines, lines);
        EXPECT_EQ(c.report.exitStatus, report.exitStatus);
        // isLeft must agree with the list for every step asked, including extensions, for which no
        // part was appended. Counting to exactly one also catches a step listed twice.
        for (const InstallStep step :
             {InstallStep::app, InstallStep::hooks, InstallStep::extensions})
            EXPECT_EQ(std::ranges::count(c.report.left, step) == 1, isLeft(report, step));
    }
}

TEST_P(UninstallReportTest, SumsUpEachStepsPartAsTheWholeIsSummedUp) {
    EXPECT_EQ(localized("已移除：App", "Removed: App"),
              shown(summarise(Uninstalled::Part{
                  .step = InstallStep::app, .removed = {Text::verbatim("App")}, .failed = {}})));
    // Failure outranks success: the removed scripts are left out and only the failed item is
    // named. Its text already carries the reason, so it appears as it stands in both languages.
    EXPECT_EQ(localized("未能移除：", "Not removed: ") + "hooks (x)",
              shown(summarise(Uninstalled::Part{.step = InstallStep::hooks,
                                                .removed = {Text::verbatim("scripts")},
                                                .failed = {Text::verbatim("hooks (x)")}})));
    EXPECT_EQ(localized("没找到已安装的内容", "Nothing was installed"),
              shown(summarise(Uninstalled::Part{
                  .step = InstallStep::extensions, .removed = {}, .failed = {}})));
}

}  // namespace
}  // namespace morlune::test
