/*
 * Turns the outcome of an uninstall into what the user and scripts read: a headline, a one-line
 * summary, the headless lines and the exit status. The whole run and a single step go through the
 * same private summarise, so both are worded by one rule.
 */
#include "core/UninstallReport.h"

#include <algorithm>

#include "texts/Catalogue.h"

namespace morlune {

namespace {

Text summarise(const std::vector<Text>& removed, const std::vector<Text>& failed) {
    // Failures outrank removals: with one item removed and another failed, the summary names the
    // failed one alone, and the removed one is still told in the report's lines.
    if (!failed.empty()) return texts::uninstall::notRemoved(failed);
    if (removed.empty()) return texts::uninstall::nothingInstalled();
    return texts::uninstall::removed(removed);
}

}  // namespace

UninstallReport reportUninstall(const Uninstalled& uninstalled) {
    // The words scripts read stay as they are in every language; the items and reasons follow.
    UninstallReport report{.complete = uninstalled.failed.empty(),
                           .headline = texts::uninstall::done(),
                           .summary = summarise(uninstalled.removed, uninstalled.failed),
                           .left = uninstalled.left(),
                           .lines = {Text::verbatim("uninstalled: ") +
                                     (uninstalled.removed.empty()
                                          ? Text::verbatim("(nothing)")
                                          : joined(uninstalled.removed, Text::verbatim(", ")))},
                           .exitStatus = 0};
    if (!report.complete) {
        report.headline = texts::uninstall::incomplete();
        // Goes after the "uninstalled: " line, so an incomplete run prints two lines.
        report.lines.push_back(Text::verbatim("not removed: ") +
                               joined(uninstalled.failed, Text::verbatim("; ")));
        report.exitStatus = 1;
    }
    return report;
}

Text summarise(const Uninstalled::Part& part) {
    return summarise(part.removed, part.failed);
}

bool isLeft(const UninstallReport& report, InstallStep step) {
    return std::find(report.left.begin(), report.left.end(), step) != report.left.end();
}

}  // namespace morlune
