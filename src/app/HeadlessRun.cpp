#include "app/HeadlessRun.h"

#include "app/RunMode.h"
#include "core/UninstallReport.h"

namespace morlune {

std::string reportLine(const StepResult& result) {
    const char* tag = !result.ok ? "FAIL" : result.skipped ? "skip" : "ok  ";
    return std::string("[") + tag + "] " + title(result.step) + " — " + result.detail;
}

int runHeadless(InstallerCore& core, const Environment& environment, std::ostream& out) {
    out << "root: " << core.paths.applications.string() << " | " << core.paths.home.string()
        << "\n";
    if (holds(environment, "MORLUNE_INSTALL_ACTION", "uninstall")) {
        const UninstallReport report = reportUninstall(core.uninstall());
        for (const auto& line : report.lines) out << line << "\n";
        return report.exitStatus;
    }
    int status = 0;
    for (const auto& result : core.install([](InstallStep) {})) {
        out << reportLine(result) << "\n";
        if (!result.ok) status = 1;
    }
    return status;
}

}  // namespace morlune
