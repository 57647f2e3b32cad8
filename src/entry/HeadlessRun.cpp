/*
 * Carries out one run without a window and reports it. runHeadless sets the waiting callback
 * first, passes a status request on to runStatus, and otherwise lets the core finish before
 * writing to `out`, so a run that was kept from starting leaves `out` empty. The report is then
 * made from the core's result and from lastChanges(), where a step's changes stand at the same
 * index as the step.
 */
#include "entry/HeadlessRun.h"

#include "entry/JsonReport.h"
#include "entry/StatusReport.h"
#include "core/UninstallReport.h"
#include "texts/Catalogue.h"

#include <utility>

namespace morlune {

namespace {

// Under each step's line in a dry run: what the run would change.
void writeWouldChange(const Changes& changes, Language language, std::ostream& out) {
    for (const auto& path : changes.paths)
        out << texts::run::wouldChange(path.string()).in(language) << "\n";
    for (const auto& path : changes.backups)
        out << texts::run::wouldBackUpAs(path.string()).in(language) << "\n";
    for (const auto& action : changes.actions)
        out << texts::run::wouldDo(action).in(language) << "\n";
}

// The end of a dry run's text report: the run's own bookkeeping, and that it was only told.
void endDryRun(const InstallerCore& core, Language language, std::ostream& out) {
    // These changes belong to no single step, so they follow the steps' own.
    writeWouldChange(core.lastChanges().bookkeeping, language, out);
    out << texts::run::dryRunChangedNothing(core.lastChanges().any()).in(language);
}

void writeRoot(const InstallerCore& core, std::ostream& out) {
    out << rootLine(core) << "\n";
}

// The refusal of a run that another installer kept from starting.
int refuseNotRun(const Text& why, Language language, std::ostream& err) {
    err << texts::run::line(why).in(language) << "\n";
    // Differs from 1, which the install branch returns when a step failed.
    return 2;
}

}  // namespace

std::string rootLine(const InstallerCore& core) {
    return "root: " + core.paths.applications.string() + " | " + core.paths.home.string();
}

std::string reportLine(const StepResult& result, Language language) {
    // The tags are all four characters wide, so the titles line up. Failure is tested first and
    // wins over skipped.
    const char* tag = !result.ok ? "FAIL" : result.skipped ? "skip" : "ok  ";
    return std::string("[") + tag + "] " + title(result.step).in(language) + " — " +
           result.detail.in(language);
}

int runHeadless(InstallerCore& core, const HeadlessOptions& options, Language language,
                std::ostream& out, std::ostream& err) {
    const bool json = options.report == ReportFormat::json;
    // JSON wins over quiet: with both set the document is still written, and quiet then only
    // silences the waiting line.
    const bool text = !json && !options.quiet;
    bool toldWaiting = false;
    // The callback holds references to locals of this call, so it must not be used after
    // runHeadless returns.
    core.setKeepWaiting([&] {
        // std::exchange gives back the old value, so the first call prints the line and later ones
        // see true and stay silent.
        if (!options.quiet && !std::exchange(toldWaiting, true))
            err << texts::run::waiting().in(language) << std::endl;
        return true;
    });
    if (options.action == Action::status) return runStatus(core, options, language, out);
    if (options.action == Action::uninstall) {
        const Uninstalled uninstalled = core.uninstall();
        if (uninstalled.notRun) return refuseNotRun(*uninstalled.notRun, language, err);
        if (text) writeRoot(core, out);
        const UninstallReport report = reportUninstall(uninstalled);
        if (json) {
            writeJson(jsonUninstallReport(core, uninstalled, report, options.dryRun, language),
                      out);
            // The document takes the place of all text, while the exit status is the one the text
            // report returns too.
            return report.exitStatus;
        }
        // The first line tells what went; the others what stays.
        for (size_t i = options.quiet ? 1 : 0; i < report.lines.size(); ++i)
            out << report.lines[i].in(language) << "\n";
        if (text && options.dryRun) {
            for (const auto& step : core.lastChanges().steps) writeWouldChange(step, language, out);
            endDryRun(core, language, out);
        }
        return report.exitStatus;
    }
    int status = 0;
    // The callback for each step does nothing, as the report is written from the finished result.
    const InstallReport report = core.install([](InstallStep) {});
    if (report.notRun) return refuseNotRun(*report.notRun, language, err);
    if (text) writeRoot(core, out);
    const auto results = report.steps();
    const auto& changes = core.lastChanges().steps;
    // `changes` may be shorter than `results`, so the index is checked before each use; a step
    // without an entry keeps its own detail and lists no changes.
    for (size_t i = 0; i < results.size(); ++i) {
        // A copy, because `results` is const and the detail may be replaced for display.
        StepResult result = results[i];
        // Set before the `continue` below, so that JSON and quiet runs return the failure as well.
        if (!result.ok) status = 1;
        if (json || (options.quiet && result.ok)) continue;
        // A step that found everything in place says so, and asks nothing of the user.
        if (result.ok && !result.skipped && i < changes.size() && !changes[i].any())
            result.detail = texts::run::upToDate();
        out << reportLine(result, language) << "\n";
        if (text && options.dryRun && i < changes.size())
            writeWouldChange(changes[i], language, out);
    }
    // A dry run closes with its own summary, and only a real run can say that nothing changed, so
    // the two endings never appear together.
    if (text && options.dryRun) endDryRun(core, language, out);
    if (text && !options.dryRun && !core.lastChanges().any())
        out << texts::run::nothingChanged().in(language);
    if (json) writeJson(jsonInstallReport(core, report, options.dryRun, language), out);
    return status;
}

}  // namespace morlune
