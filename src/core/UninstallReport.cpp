#include "core/UninstallReport.h"

#include <algorithm>

#include "install/Language.h"

namespace morlune {

namespace {

std::string summarise(const std::vector<std::string>& removed,
                      const std::vector<std::string>& failed) {
    // Each item that stays carries its reason, which may hold commas of its own.
    if (!failed.empty())
        return localized("未能移除：", "Not removed: ") + joined(failed, localized("；", "; "));
    if (removed.empty()) return localized("没找到已安装的内容", "Nothing was installed");
    return localized("已移除：", "Removed: ") + joinNames(removed);
}

}  // namespace

UninstallReport reportUninstall(const Uninstalled& uninstalled) {
    UninstallReport report{
        .complete = uninstalled.failed.empty(),
        .headline = localized("已卸载", "Uninstalled"),
        .summary = summarise(uninstalled.removed, uninstalled.failed),
        .left = uninstalled.left(),
        .lines = {"uninstalled: " +
                  (uninstalled.removed.empty() ? "(nothing)" : joined(uninstalled.removed, ", "))},
        .exitStatus = 0};
    if (!report.complete) {
        report.headline = localized("卸载未完成", "Uninstall incomplete");
        // The words scripts read stay as they are in every language; the reasons follow it.
        report.lines.push_back("not removed: " + joined(uninstalled.failed, "; "));
        report.exitStatus = 1;
    }
    return report;
}

std::string summarise(const Uninstalled::Part& part) {
    return summarise(part.removed, part.failed);
}

bool isLeft(const UninstallReport& report, InstallStep step) {
    return std::find(report.left.begin(), report.left.end(), step) != report.left.end();
}

}  // namespace morlune
