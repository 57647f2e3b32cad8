#include "app/HeadlessRun.h"

#include "app/JsonReport.h"
#include "core/UninstallReport.h"
#include "install/Language.h"

#include <utility>

namespace morlune {

namespace {

// Under each step's line in a dry run: what the run would change.
void writeWouldChange(const Changes& changes, std::ostream& out) {
    for (const auto& path : changes.paths)
        out << localized("    将改动：", "    would change: ") << path.string() << "\n";
    for (const auto& path : changes.backups)
        out << localized("    将备份为：", "    would back up as: ") << path.string() << "\n";
    for (const auto& action : changes.actions)
        out << localized("    将执行：", "    would ") << action << "\n";
}

// The end of a dry run's text report: the run's own bookkeeping, and that it was only told.
void endDryRun(const InstallerCore& core, std::ostream& out) {
    writeWouldChange(core.lastChanges().bookkeeping, out);
    out << (core.lastChanges().any()
                ? localized("试运行：什么都没有改动\n", "dry run: nothing was changed\n")
                : localized("试运行：没有需要改动的\n", "dry run: nothing to change\n"));
}

void writeRoot(const InstallerCore& core, std::ostream& out) {
    out << "root: " << core.paths.applications.string() << " | " << core.paths.home.string()
        << "\n";
}

// The refusal of a run that another installer kept from starting.
int refuseNotRun(const std::string& why, std::ostream& err) {
    err << localized("morlune-installer：", "morlune-installer: ") << why << "\n";
    return 2;
}

void writeJson(const nlohmann::json& report, std::ostream& out) {
    // Paths that are not UTF-8 are the only thing that could stop it; they go as replacement
    // characters rather than leave the caller without a report.
    out << report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
}

}  // namespace

std::string reportLine(const StepResult& result) {
    const char* tag = !result.ok ? "FAIL" : result.skipped ? "skip" : "ok  ";
    return std::string("[") + tag + "] " + title(result.step) + " — " + result.detail;
}

int runHeadless(InstallerCore& core, const Environment& environment, const HeadlessOptions& options,
                std::ostream& out, std::ostream& err) {
    const bool json = options.report == ReportFormat::json;
    bool toldWaiting = false;
    core.setKeepWaiting([&] {
        if (!std::exchange(toldWaiting, true))
            err << localized("morlune-installer：正在等待另一个安装程序结束…",
                             "morlune-installer: waiting for another installer to finish…")
                << std::endl;
        return true;
    });
    if (holds(environment, "MORLUNE_INSTALL_ACTION", "uninstall")) {
        const Uninstalled uninstalled = core.uninstall();
        if (uninstalled.notRun) return refuseNotRun(*uninstalled.notRun, err);
        if (!json) writeRoot(core, out);
        const UninstallReport report = reportUninstall(uninstalled);
        if (json) {
            writeJson(jsonUninstallReport(core, uninstalled, report, options.dryRun), out);
        } else {
            for (const auto& line : report.lines) out << line << "\n";
            if (options.dryRun) {
                for (const auto& step : core.lastChanges().steps) writeWouldChange(step, out);
                endDryRun(core, out);
            }
        }
        return report.exitStatus;
    }
    int status = 0;
    const InstallReport report = core.install([](InstallStep) {});
    if (report.notRun) return refuseNotRun(*report.notRun, err);
    if (!json) writeRoot(core, out);
    const auto results = report.steps();
    const auto& changes = core.lastChanges().steps;
    for (size_t i = 0; i < results.size(); ++i) {
        if (!json) out << reportLine(results[i]) << "\n";
        if (!json && options.dryRun && i < changes.size()) writeWouldChange(changes[i], out);
        if (!results[i].ok) status = 1;
    }
    if (!json && options.dryRun) endDryRun(core, out);
    if (json) writeJson(jsonInstallReport(core, report, options.dryRun), out);
    return status;
}

}  // namespace morlune
