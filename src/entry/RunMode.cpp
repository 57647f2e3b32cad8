#include "entry/RunMode.h"

#include <optional>
#include <vector>

#include "texts/Catalogue.h"

namespace morlune {

bool holds(const Environment& environment, const std::string& name, const std::string& value) {
    const auto found = environment.find(name);
    return found != environment.end() && found->second == value;
}

namespace {

// A variable that takes one of a few values.
struct Choice {
    std::string name;
    std::vector<std::string> values;  // the first is what an absent variable means
    bool emptyIsFirst = false;        // a script passing an unset variable on
};

// The index in the choice's values of the variable's value (none when it is absent), or a
// failure naming the value and the ones it takes.
Result<std::optional<size_t>> chosen(const Environment& environment, const Choice& choice,
                                     Language language) {
    const auto found = environment.find(choice.name);
    if (found == environment.end()) return std::optional<size_t>{};
    if (found->second.empty() && choice.emptyIsFirst) return std::optional<size_t>{};
    for (size_t i = 0; i < choice.values.size(); ++i)
        if (found->second == choice.values[i]) return std::optional<size_t>{i};
    return Status::failure(EINVAL, texts::run::mustBeOneOf(choice.name, choice.values.at(0),
                                                           choice.values.at(1), found->second)
                                       .in(language));
}

Status refusal(const Text& why, Language language) {
    return Status::failure(EINVAL, why.in(language));
}

// "MORLUNE_INSTALL_DRYRUN=0", as the user set it.
std::string setting(const Choice& choice, size_t value) {
    return choice.name + "=" + choice.values.at(value);
}

}  // namespace

RunMode chooseRunMode(const Environment& environment) {
    if (holds(environment, "MORLUNE_INSTALL_HEADLESS", "1")) return RunMode::headless;
    if (holds(environment, "MORLUNE_INSTALL_DUMPLAYOUT", "1")) return RunMode::layoutReport;
    return RunMode::window;
}

Result<Run> chooseRun(const CommandLine& line, const Environment& environment, Language language) {
    // Its values in the order of Action, whose status it has not: a status verb contradicts any.
    const Choice actionVariable{"MORLUNE_INSTALL_ACTION", {"install", "uninstall"}, true};
    const Choice reportVariable{"MORLUNE_INSTALL_REPORT", {"text", "json"}};
    const Choice dryRunVariable{"MORLUNE_INSTALL_DRYRUN", {"0", "1"}};
    const auto action = chosen(environment, actionVariable, language);
    if (!action.ok()) return action.status();
    const auto report = chosen(environment, reportVariable, language);
    if (!report.ok()) return report.status();
    const auto dryRun = chosen(environment, dryRunVariable, language);
    if (!dryRun.ok()) return dryRun.status();

    // An argument says the opposite of a variable set in the environment.
    const auto contradicted = [&](const std::optional<size_t>& set, size_t asked) {
        return set && *set != asked;
    };
    if (line.verb && contradicted(action.value(), static_cast<size_t>(*line.verb)))
        return refusal(texts::run::contradiction(verbName(*line.verb),
                                                 setting(actionVariable, *action.value())),
                       language);
    if (line.dryRun && contradicted(dryRun.value(), 1))
        return refusal(texts::run::contradiction("--dry-run", setting(dryRunVariable, 0)),
                       language);
    if (line.json && contradicted(report.value(), 1))
        return refusal(texts::run::contradiction("--json", setting(reportVariable, 0)), language);
    const bool json = line.json || report.value() == 1u;
    if (line.quiet && json)
        return refusal(
            texts::run::contradiction("--quiet", line.json ? "--json" : setting(reportVariable, 1)),
            language);

    Run run{
        .mode = line.verb ? RunMode::headless : chooseRunMode(environment),
        .options = {.action = line.verb.value_or(static_cast<Action>(action.value().value_or(0))),
                    .report = json ? ReportFormat::json : ReportFormat::text,
                    .dryRun = line.dryRun || dryRun.value() == 1u,
                    .quiet = line.quiet}};
    if (run.mode != RunMode::headless) {
        // What only a run without a window does: the window shows what it does as it does it.
        for (const auto& [asked, flag] : {std::pair{line.json, "--json"}, {line.quiet, "--quiet"}})
            if (asked) return refusal(texts::run::needsVerb(flag), language);
    }
    // Every button of the window acts on the home; none of them may pretend to.
    if (run.mode == RunMode::window && run.options.dryRun)
        return refusal(texts::run::dryRunHasNoWindow(), language);
    return run;
}

}  // namespace morlune
