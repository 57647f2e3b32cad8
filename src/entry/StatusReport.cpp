/*
 * Tells a headless run what is installed and whether it is complete. One inspection of the core
 * gives an InstallStatus, and the exit status and the output both come from it: jsonStatus turns
 * it into a document, or statusLines turns it into judged items that runStatus filters and prints.
 * The exit status is taken from the inspection as a whole, so neither the format nor quiet can
 * alter it.
 */
#include "entry/StatusReport.h"

#include "entry/HeadlessRun.h"
#include "entry/JsonReport.h"
#include "texts/Catalogue.h"

namespace morlune {

namespace {

// One item of the status: in place, not there because its program is not, or not as an install
// leaves it.
enum class Standing { ok, skip, wrong };

// Both texts stay in every language here; runStatus picks one when it prints.
struct StatusLine {
    Standing standing;
    Text item;
    Text detail;
};

// The key stays in the document with a null value when there is nothing to tell, so a script finds
// the same keys each time.
nlohmann::json orNull(const std::optional<std::string>& value) {
    return value ? nlohmann::json(*value) : nlohmann::json();
}

std::vector<StatusLine> statusLines(const InstallStatus& status) {
    namespace told = texts::status;
    const AppState& app = status.app;
    const std::string where = app.where.string();
    std::vector<StatusLine> lines;
    const auto standing = [](bool ok) { return ok ? Standing::ok : Standing::wrong; };
    // The first case that holds wins, so the order matters: a missing app is never compared by
    // version. Installed "1.1.0" with carried "1.2.0" gives appOtherVersion. Equal versions in an
    // app that is still not current give appDiffers, as do two unknown ones, since two empty
    // optionals compare equal. An unknown version reads "?".
    const Text appDetail =
        !app.installed ? told::appMissing(where)
        : app.current  ? told::appCurrent(app.version.value_or("?"), where)
        : app.version != app.carried
            ? told::appOtherVersion(app.version.value_or("?"), where, app.carried.value_or("?"))
            : told::appDiffers(app.version.value_or("?"), where);
    lines.push_back({standing(app.current), texts::steps::appTitle(), appDetail});
    lines.push_back({standing(app.desktop.menuEntry && app.desktop.icons), told::menuItem(),
                     told::menu(app.desktop.menuEntry, app.desktop.icons)});
    // An agent whose program is absent is skipped before its wiring is judged, so it can never
    // show as wrong; the editors below follow the same rule.
    for (const AgentState& agent : status.agents) {
        if (!agent.present) {
            lines.push_back({Standing::skip, Text::verbatim(agent.displayName), told::notFound()});
            continue;
        }
        lines.push_back({standing(agent.current()), Text::verbatim(agent.displayName),
                         told::agent(agent.wired, agent.scriptsCurrent, agent.lastRecord)});
    }
    for (const EditorState& editor : status.editors) {
        if (!editor.present) {
            lines.push_back({Standing::skip, Text::verbatim(editor.displayName), told::notFound()});
            continue;
        }
        lines.push_back({standing(editor.current), Text::verbatim(editor.displayName),
                         told::extension(editor.version, editor.listed, editor.current)});
    }
    lines.push_back({standing(status.record), told::recordItem(),
                     told::record(status.record, status.originals)});
    return lines;
}

}  // namespace

nlohmann::json jsonStatus(const InstallerCore& core, const InstallStatus& status) {
    const AppState& app = status.app;
    // Made as an array from the start, so that no agents gives [] and not null.
    nlohmann::json agents = nlohmann::json::array();
    for (const AgentState& agent : status.agents)
        agents.push_back({{"agent", agent.agent},
                          {"present", agent.present},
                          {"wired", agent.wired},
                          {"scriptsCurrent", agent.scriptsCurrent},
                          {"lastRecord", orNull(agent.lastRecord)},
                          {"ok", agent.current()}});
    nlohmann::json editors = nlohmann::json::array();
    for (const EditorState& editor : status.editors)
        editors.push_back({{"editor", editor.displayName},
                           {"present", editor.present},
                           {"version", orNull(editor.version)},
                           {"listed", editor.listed},
                           {"current", editor.current},
                           {"ok", editor.inPlace()}});
    return {
        {"ok", status.complete()},
        {"root",
         {{"applications", core.paths.applications.string()}, {"home", core.paths.home.string()}}},
        {"app",
         {{"path", app.where.string()},
          {"installed", app.installed},
          {"version", orNull(app.version)},
          {"carried", orNull(app.carried)},
          {"current", app.current},
          {"menuEntry", app.desktop.menuEntry},
          {"icons", app.desktop.icons}}},
        {"agents", std::move(agents)},
        {"editors", std::move(editors)},
        {"record", status.record},
        {"originals", status.originals}};
}

int runStatus(InstallerCore& core, const HeadlessOptions& options, Language language,
              std::ostream& out) {
    const InstallStatus status = core.inspect();
    const int exitStatus = status.complete() ? 0 : 1;
    // JSON leaves before quiet is looked at; chooseRun refuses the two together.
    if (options.report == ReportFormat::json) {
        writeJson(jsonStatus(core, status), out);
        return exitStatus;
    }
    if (!options.quiet) out << rootLine(core) << "\n";
    for (const StatusLine& line : statusLines(status)) {
        // Quiet drops the skipped items along with those in place.
        if (options.quiet && line.standing != Standing::wrong) continue;
        // Each tag is four characters wide, padded where needed, so that the items line up: "[ok
        // ] " above "[skip] ".
        const char* tag = line.standing == Standing::ok     ? "ok  "
                          : line.standing == Standing::skip ? "skip"
                                                            : "warn";
        out << "[" << tag << "] " << (line.item + Text::verbatim(" — ") + line.detail).in(language)
            << "\n";
    }
    if (!options.quiet) out << texts::status::summary(status.complete()).in(language);
    return exitStatus;
}

}  // namespace morlune
