#include "app/HeadlessRun.h"

#include "app/JsonReport.h"
#include "core/UninstallReport.h"

namespace morlune {

namespace {

// Under each step's line in a dry run: what the run would change.
void writeWouldChange(const Changes& changes, std::ostream& out) {
    for (const auto& path : changes.paths) out << "    would change: " << path.string() << "\n";
    for (const auto& path : changes.backups)
        out << "    would back up as: " << path.string() << "\n";
    for (const auto& action : changes.actions) out << "    would " << action << "\n";
}

// The end of a dry run's text report: the run's own bookkeeping, and that it was only told.
void endDryRun(const InstallerCore& core, std::ostream& out) {
    writeWouldChange(core.lastChanges().bookkeeping, out);
    out << (core.lastChanges().any() ? "dry run: nothing was changed\n"
                                     : "dry run: nothing to change\n");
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
                std::ostream& out) {
    const bool json = options.report == ReportFormat::json;
    if (!json)
        out << "root: " << core.paths.applications.string() << " | " << core.paths.home.string()
            << "\n";
    if (holds(environment, "MORLUNE_INSTALL_ACTION", "uninstall")) {
        const Uninstalled uninstalled = core.uninstall();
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
