#include "core/UninstallReport.h"

#include <algorithm>

#include "engine/Lang.h"

namespace morlune {

namespace {

std::string joined(const std::vector<std::string>& items, const std::string& separator) {
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) text += (i ? separator : "") + items[i];
    return text;
}

}  // namespace

UninstallReport reportUninstall(const Uninstalled& uninstalled) {
    // Each item that stays carries its reason, which may hold commas of its own.
    const std::string notRemoved = joined(uninstalled.failed, L("；", "; "));
    UninstallReport report{
        .complete = uninstalled.failed.empty(),
        .headline = L("已卸载", "Uninstalled"),
        .summary = uninstalled.removed.empty()
                       ? L("没找到已安装的内容", "Nothing was installed")
                       : L("已移除：", "Removed: ") + joinNames(uninstalled.removed),
        .left = uninstalled.left,
        .lines = {"uninstalled: " +
                  (uninstalled.removed.empty() ? "(nothing)" : joined(uninstalled.removed, ", "))},
        .exitStatus = 0};
    if (!report.complete) {
        report.headline = L("卸载未完成", "Uninstall incomplete");
        report.summary = L("未能移除：", "Not removed: ") + notRemoved;
        report.lines.push_back(L("未能移除：", "not removed: ") + notRemoved);
        report.exitStatus = 1;
    }
    return report;
}

bool isLeft(const UninstallReport& report, InstallStep step) {
    return std::find(report.left.begin(), report.left.end(), step) != report.left.end();
}

}  // namespace morlune
