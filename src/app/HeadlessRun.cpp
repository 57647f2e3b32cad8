/*
 * Runs one install or uninstall through the core and turns its outcome into a text or JSON report
 * and an exit status. A refused run is answered before anything goes to `out`. In text, the root
 * line comes first, then the steps, and a dry run adds the changes the core recorded in
 * lastChanges(), which is therefore read only after the core has run.
 */
#include "app/HeadlessRun.h"

#include "app/JsonReport.h"
#include "core/UninstallReport.h"
#include "texts/Catalogue.h"

#include <utility>

namespace morlune {

namespace {

// Under each step's line in a dry run: what the run would change.
void writeWouldChange(const Changes& changes, Language language, std::ostream& out) {
    for (const auto& path : changes.paths)
        out << texts::run::wouldChange().in(language) << path.string() << "\n";
    for (const auto& path : changes.backups)
        out << texts::run::wouldBackUpAs().in(language) << path.string() << "\n";
    for (const auto& action : changes.actions)
        out << texts::run::wouldDo().in(language) << action << "\n";
}

// The end of a dry run's text report: the run's own bookkeeping, and that it was only told.
void endDryRun(const InstallerCore& core, Language language, std::ostream& out) {
    writeWouldChange(core.lastChanges().bookkeeping, language, out);
    out << texts::run::dryRunChangedNothing(core.lastChanges().any()).in(language);
}

void writeRoot(const InstallerCore& core, std::ostream& out) {
    out << "root: " << core.paths.applications.string() << " | " << core.paths.home.string()
        << "\n";
}

// The refusal of a run that another installer kept from starting.
int refuseNotRun(const Text& why, Language language, std::ostream& err) {
    err << (texts::run::prefix() + why).in(language) << "\n";
    return 2;
}

void writeJson(const nlohmann::json& report, std::ostream& out) {
    // Paths that are not UTF-8 are the only thing that could stop it; they go as replacement
    // characters rather than leave the caller without a report.
    out << report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
}

}  // namespace

std::string reportLine(const StepResult& result, Language language) {
    // A failure outranks a skip, and the tags are all four characters wide so that the titles line
    // up.
    const char* tag = !result.ok ? "FAIL" : result.skipped ? "skip" : "ok  ";
    return std::string("[") + tag + "] " + title(result.step).in(language) + " — " +
           result.detail.in(language);
}

int runHeadless(InstallerCore& core, const Environment& environment, const HeadlessOptions& options,
                Language language, std::ostream& out, std::ostream& err) {
    const bool json = options.report == ReportFormat::json;
    bool toldWaiting = false;
    // exchange returns the old flag, so the notice is written on the first call only. Returning
    // true asks the core to go on waiting. The callback refers to locals of this function, so it
    // must not be called after the return.
    core.setKeepWaiting([&] {
        if (!std::exchange(toldWaiting, true))
            err << texts::run::waiting().in(language) << std::endl;
        return true;
    });
    // Any other value of the variable, or none, installs.
    if (holds(environment, "MORLUNE_INSTALL_ACTION", "uninstall")) {
        const Uninstalled uninstalled = core.uninstall();
        // This must precede writeRoot: a refused run leaves `out` empty, in either format.
        if (uninstalled.notRun) return refuseNotRun(*uninstalled.notRun, language, err);
        if (!json) writeRoot(core, out);
        const UninstallReport report = reportUninstall(uninstalled);
        if (json) {
            writeJson(jsonUninstallReport(core, uninstalled, report, options.dryRun, language),
                      out);
        } else {
            for (const auto& line : report.lines) out << line.in(language) << "\n";
            // The uninstall's report lines don't map one to one to steps here, so the changes
            // follow them as a block; an install puts each step's changes under its own line.
            if (options.dryRun) {
                for (const auto& step : core.lastChanges().steps)
                    writeWouldChange(step, language, out);
                endDryRun(core, language, out);
            }
        }
        return report.exitStatus;
    }
    int status = 0;
    const InstallReport report = core.install([](InstallStep) {});
    if (report.notRun) return refuseNotRun(*report.notRun, language, err);
    if (!json) writeRoot(core, out);
    const auto results = report.steps();
    // Matched to the results by position; the bound check below covers a list of changes shorter
    // than the results.
    const auto& changes = core.lastChanges().steps;
    for (size_t i = 0; i < results.size(); ++i) {
        if (!json) out << reportLine(results[i], language) << "\n";
        if (!json && options.dryRun && i < changes.size())
            writeWouldChange(changes[i], language, out);
        // One failed step makes the status 1, but the loop goes on so that the later steps are
        // reported too. It runs for JSON as well, where it only works out the status.
        if (!results[i].ok) status = 1;
    }
    if (!json && options.dryRun) endDryRun(core, language, out);
    if (json) writeJson(jsonInstallReport(core, report, options.dryRun, language), out);
    return status;
}

}  // namespace morlune
