#include "app/HeadlessRun.h"

#include "app/RunMode.h"
#include "engine/Lang.h"

namespace morlune {

namespace {

std::string joined(const std::vector<std::string>& items, const std::string& separator) {
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) text += (i ? separator : "") + items[i];
    return text;
}

}  // namespace

std::string reportLine(const StepResult& result) {
    const char* tag = !result.ok ? "FAIL" : result.skipped ? "skip" : "ok  ";
    return std::string("[") + tag + "] " + title(result.step) + " — " + result.detail;
}

int runHeadless(InstallerCore& core, const Environment& environment, std::ostream& out) {
    out << "root: " << core.paths.applications.string() << " | " << core.paths.home.string()
        << "\n";
    if (holds(environment, "MORLUNE_INSTALL_ACTION", "uninstall")) {
        const Uninstalled uninstalled = core.uninstall();
        out << "uninstalled: "
            << (uninstalled.removed.empty() ? "(nothing)" : joined(uninstalled.removed, ", "))
            << "\n";
        if (uninstalled.failed.empty()) return 0;
        out << L("未能移除：", "not removed: ") << joined(uninstalled.failed, L("；", "; "))
            << "\n";
        return 1;
    }
    int status = 0;
    for (const auto& result : core.install([](InstallStep) {})) {
        out << reportLine(result) << "\n";
        if (!result.ok) status = 1;
    }
    return status;
}

}  // namespace morlune
