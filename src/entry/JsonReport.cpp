/*
 * Builds the JSON documents for an install and an uninstall, and writes them out. Both builders
 * make one entry for each step with stepEntry, pair it with the core's changes at the same index,
 * and hand the list to document, which adds the fields the two share. The core is only read, so
 * its run must be over before a document is built.
 */
#include "entry/JsonReport.h"

namespace morlune {

namespace {

// These names do not depend on the language, unlike title(), so a script can match on them.
std::string stepName(InstallStep step) {
    switch (step) {
        case InstallStep::app:
            return "app";
        case InstallStep::hooks:
            return "hooks";
        case InstallStep::extensions:
            return "extensions";
    }
    return {};
}

nlohmann::json pathList(const std::vector<fs::path>& paths) {
    // Starting from array() makes an empty list come out as []; a default json value would be
    // null.
    nlohmann::json list = nlohmann::json::array();
    for (const auto& path : paths) list.push_back(path.string());
    return list;
}

// The changes of the step at `index`; none when the run stopped before the steps.
Changes changesOf(const InstallerCore& core, size_t index) {
    const auto& steps = core.lastChanges().steps;
    return index < steps.size() ? steps[index] : Changes{};
}

nlohmann::json stepEntry(InstallStep step, const char* status, const std::string& detail,
                         const Changes& changes) {
    // nlohmann::json reads braces as an object when each element is a pair that begins with a
    // string, so every entry here must keep that shape or the result turns into an array.
    return {{"step", stepName(step)},           {"status", status},
            {"changed", changes.any()},         {"detail", detail},
            {"paths", pathList(changes.paths)}, {"backups", pathList(changes.backups)},
            {"actions", changes.actions}};
}

nlohmann::json document(const InstallerCore& core, const char* action, bool dryRun, bool ok,
                        nlohmann::json steps) {
    // The top-level `paths` holds the bookkeeping alone, since each step's paths stand in its own
    // entry, while `changed` asks lastChanges() as a whole.
    const Changes& bookkeeping = core.lastChanges().bookkeeping;
    return {
        {"action", action},
        {"dryRun", dryRun},
        {"ok", ok},
        {"changed", core.lastChanges().any()},
        {"root",
         {{"applications", core.paths.applications.string()}, {"home", core.paths.home.string()}}},
        {"steps", std::move(steps)},
        {"paths", pathList(bookkeeping.paths)}};
}

// Each agent the hooks step found, and whether it was wired.
nlohmann::json agentsOf(const HooksResult& hooks) {
    const auto entry = [](const agents::Agent& agent, bool wired) {
        return nlohmann::json{{"agent", agent.id}, {"name", agent.name}, {"wired", wired}};
    };
    // Claude Code is listed in every case, with the hooks step's own `ok` as its wired state. The
    // result of byId is dereferenced, so both ids used here must be ones it knows.
    nlohmann::json found = nlohmann::json::array({entry(*agents::byId("claude-code"), hooks.ok)});
    // Absent leaves Codex out of the list; failed lists it with `wired` false.
    if (hooks.codex.outcome != CodexOutcome::absent)
        found.push_back(entry(*agents::byId("codex"), hooks.codex.outcome == CodexOutcome::wired));
    for (const AgentWiringResult& agent : hooks.agents)
        found.push_back(entry(*agent.agent, agent.wired));
    return found;
}

}  // namespace

void writeJson(const nlohmann::json& report, std::ostream& out) {
    // Paths that are not UTF-8 are the only thing that could stop it; they go as replacement
    // characters rather than leave the caller without a report.
    out << report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
}

nlohmann::json jsonInstallReport(const InstallerCore& core, const InstallReport& report,
                                 bool dryRun, Language language) {
    const auto results = report.steps();
    nlohmann::json steps = nlohmann::json::array();
    bool ok = true;
    for (size_t i = 0; i < results.size(); ++i) {
        const StepResult& result = results[i];
        // Failure is tested first, so a step that is both failed and skipped reads "failed".
        const char* status = !result.ok ? "failed" : result.skipped ? "skipped" : "ok";
        steps.push_back(
            stepEntry(result.step, status, result.detail.in(language), changesOf(core, i)));
        // back() is the entry just pushed, so this must come after push_back. Only the hooks step
        // gets an `agents` field.
        if (result.step == InstallStep::hooks) steps.back()["agents"] = agentsOf(report.hooks);
        // One failed step makes the whole run not ok; a skipped step counts by its own `ok`.
        ok = ok && result.ok;
    }
    return document(core, "install", dryRun, ok, std::move(steps));
}

nlohmann::json jsonUninstallReport(const InstallerCore& core, const Uninstalled& uninstalled,
                                   const UninstallReport& report, bool dryRun, Language language) {
    nlohmann::json steps = nlohmann::json::array();
    for (size_t i = 0; i < uninstalled.parts.size(); ++i) {
        // Parts are matched with the core's changes by index, so both must be in the same order.
        const auto& part = uninstalled.parts[i];
        // One failed item makes the part "notRemoved" even if others went; a part with no failure
        // reads "removed", also when it lists nothing.
        steps.push_back(stepEntry(part.step, part.failed.empty() ? "removed" : "notRemoved",
                                  summarise(part).in(language), changesOf(core, i)));
    }
    // Here the overall `ok` comes from the report's `complete`, not from the statuses gathered
    // above.
    return document(core, "uninstall", dryRun, report.complete, std::move(steps));
}

}  // namespace morlune
