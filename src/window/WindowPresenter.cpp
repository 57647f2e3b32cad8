/*
 * Turns an install's state or a run's report into the texts, card states and next button action
 * that the window shows. The public methods pick sentences from the catalogue by case, and said()
 * and shown() put them into the one language held, which is the only state. The helpers at the top
 * compare versions and pick out the agents and editors that are in place or amiss. The first state
 * and the run outcomes share nothing between calls, so the methods can be called in any order.
 */
#include "window/WindowPresenter.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "core/UninstallReport.h"
#include "texts/Catalogue.h"
#include "texts/Sentences.h"

namespace morlune {

using texts::sentence;
using texts::told;

namespace {

// Failure is tested first, so a result that is both failed and skipped shows as failed.
CapabilityCard::State cardState(const StepResult& result) {
    if (!result.ok) return CapabilityCard::State::failed;
    return result.skipped ? CapabilityCard::State::skipped : CapabilityCard::State::ok;
}

// Compares two dotted versions number by number ("1.10" is newer than "1.9"); a part that is no
// number counts as 0.
int compareVersions(std::string_view first, std::string_view second) {
    // Cuts the part before the first dot off the front of `rest` and returns its number; without a
    // dot it takes everything and leaves `rest` empty, which ends the loop below.
    const auto next = [](std::string_view& rest) {
        const size_t dot = rest.find('.');
        const std::string_view part = rest.substr(0, dot);
        rest = dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
        long number = 0;
        // On text that does not start with a number, or one too large for a long, from_chars
        // leaves `number` at 0. Trailing text is ignored, so "3-beta" counts as 3.
        std::from_chars(part.data(), part.data() + part.size(), number);
        return number;
    };
    // Runs until both are used up. The shorter one yields 0 for its lacking parts, so "1.2" equals
    // "1.2.0" and is older than "1.2.1".
    while (!first.empty() || !second.empty()) {
        const long a = next(first);
        const long b = next(second);
        if (a != b) return a < b ? -1 : 1;
    }
    return 0;
}

// The names of the agents or editors whose part is as an install leaves it.
template <typename Row, typename InPlace>
std::vector<std::string> namesOf(const std::vector<Row>& rows, InPlace inPlace) {
    std::vector<std::string> names;
    for (const Row& row : rows)
        if (row.present && inPlace(row)) names.push_back(row.displayName);
    return names;
}

// Wiring alone is not enough: an agent wired to outdated scripts counts as amiss.
bool agentInPlace(const AgentState& agent) {
    return agent.wired && agent.scriptsCurrent;
}

bool editorInPlace(const EditorState& editor) {
    return editor.current;
}

// Turns the test round but still goes through namesOf, so an agent or editor that is not on the
// machine is never reported as amiss.
template <typename Row, typename InPlace>
std::vector<std::string> namesAmiss(const std::vector<Row>& rows, InPlace inPlace) {
    return namesOf(rows, [&](const Row& row) { return !inPlace(row); });
}

}  // namespace

// The app card's word before a run. `current` settles the matter before any version is compared;
// the comparison only explains why an installed app is not the carried one.
QString WindowPresenter::appFound(const AppState& app) const {
    if (!app.installed) return said(sentence("window.appNotInstalled"));
    const std::string version = app.version.value_or("?");
    if (app.current) return said(sentence("window.appCurrent"), {{"version", version}});
    // An unknown version compares as 0 here, though the text shows it as "?". With 1.9 installed
    // and 1.10 carried the order is -1, and the card says older.
    const int order = compareVersions(app.version.value_or(""), app.carried.value_or(""));
    if (order < 0) return said(sentence("window.appOlder"), {{"version", version}});
    if (order > 0) return said(sentence("window.appNewer"), {{"version", version}});
    // The numbers are equal yet the app is not current, so it differs in something other than its
    // version.
    return said(sentence("window.appChanged"), {{"version", version}});
}

QString WindowPresenter::hooksFound(const std::vector<AgentState>& agents) const {
    const std::vector<std::string> wired = namesOf(agents, agentInPlace);
    return wired.empty() ? said(sentence("window.notWired")) : shown(texts::names(wired));
}

QString WindowPresenter::extensionFound(const std::vector<EditorState>& editors) const {
    // none_of is also true for an empty list, so no editors at all and only absent ones read the
    // same.
    if (std::none_of(editors.begin(), editors.end(),
                     [](const EditorState& editor) { return editor.present; }))
        return said(sentence("window.noEditor"));
    const std::vector<std::string> holding = namesOf(editors, editorInPlace);
    return holding.empty() ? said(sentence("window.extensionNotInstalled"))
                           : shown(texts::names(holding));
}

// "Installed" with the version when everything is in place; else what is not, one part each.
QString WindowPresenter::foundSubhead(const InstallStatus& found) const {
    const AppState& app = found.app;
    const std::string version = app.version.value_or("?");
    if (found.complete()) return said(sentence("window.installedVersion"), {{"version", version}});
    // Gathers the parts in a fixed order: app, menu, agents, editors, record. They stay Text until
    // the end, so that joined() can put them into one sentence before the language is chosen.
    std::vector<Text> amiss;
    if (!app.installed)
        amiss.push_back(told(sentence("window.appMissing")));
    else if (!app.current && app.version != app.carried)
        amiss.push_back(told(sentence("window.appOtherVersion"),
                             {{"version", version}, {"carried", app.carried.value_or("?")}}));
    else if (!app.current)
        amiss.push_back(told(sentence("window.appWasChanged")));
    // Asked only of an installed app: when the app itself is missing, that part already says so,
    // and a missing menu entry would add nothing.
    if (app.installed && !(app.desktop.menuEntry && app.desktop.icons))
        amiss.push_back(told(sentence("window.missingFromMenu")));
    if (const auto agents = namesAmiss(found.agents, agentInPlace); !agents.empty())
        amiss.push_back(told(sentence("window.hookAmiss"), {{"agents", texts::names(agents)}}));
    if (const auto editors = namesAmiss(found.editors, editorInPlace); !editors.empty())
        amiss.push_back(
            told(sentence("window.extensionAmiss"), {{"editors", texts::names(editors)}}));
    if (!found.record) amiss.push_back(told(sentence("window.noRecord")));
    return said(sentence("window.notEverything"),
                {{"amiss", joined(amiss, texts::partsSeparator())}});
}

// A card's word after the install; the hooks card tells how Codex fared, or which agents were
// wired when others are on the machine.
QString WindowPresenter::cardStatus(const StepResult& result, const InstallReport& report) const {
    // These two answers hold for any step, so the switch below sees only steps that ran and
    // succeeded.
    if (!result.ok) return said(sentence("window.failed"));
    if (result.skipped) return said(sentence("window.skipped"));
    switch (result.step) {
        case InstallStep::app:
            return said(sentence("window.applications"));
        case InstallStep::hooks:
            // With more agents than Claude Code and Codex, the card names those wired.
            if (!report.hooks.agents.empty())
                return shown(texts::names(report.hooks.wiredAgents()));
            // Reached only when the report lists no agents; the word then depends on Codex alone.
            switch (report.hooks.codex.outcome) {
                case CodexOutcome::absent:
                    return said(sentence("window.sevenEvents"));
                case CodexOutcome::wired:
                    return said(sentence("window.claudeAndCodex"));
                case CodexOutcome::failed:
                    return said(sentence("window.claudeOnly"));
            }
            break;
        case InstallStep::extensions:
            return said(sentence("window.installed"));
    }
    return QString();
}

// The subhead after an install without failures, chosen by how Codex fared.
QString WindowPresenter::doneSubhead(const HooksResult& hooks) const {
    // Codex wired asks for a restart and an approval, and Codex failed shows its own note. Only
    // the absent case goes on to the general restart sentence, which names the wired agents.
    switch (hooks.codex.outcome) {
        case CodexOutcome::wired:
            return said(sentence("window.restartAndApprove"));
        case CodexOutcome::failed:
            return shown(hooks.codex.note);
        case CodexOutcome::absent:
            break;
    }
    return shown(texts::hooks::restartSession(hooks.wiredAgents()));
}

QString WindowPresenter::fewSeconds() const {
    return said(sentence("window.fewSeconds"));
}

// The end of a run that another installer kept from starting: says why, and offers `action`,
// which does `next`. No card is named: nothing ran, so each stays as the run found it.
RunOutcome WindowPresenter::notStarted(const Text& why, const QString& headline,
                                       const QString& action, PrimaryAction next) const {
    // `allSet` is false and no editors are named, so the button does not take the colour of
    // success and the reload hint collapses.
    return {.end = {.headline = headline, .subhead = shown(why), .cards = {}, .action = action},
            .allSet = false,
            .editorsToReload = {},
            .next = next};
}

// Fills the values into the sentence, then leaves the choice of language to shown(), through which
// the engine's own words pass too.
QString WindowPresenter::said(const Sentence& sentence,
                              std::initializer_list<texts::Filling> values) const {
    return shown(told(sentence, values));
}

QString WindowPresenter::shown(const Text& words) const {
    // fromStdString reads the bytes as UTF-8, so the catalogue's texts must be in that encoding.
    return QString::fromStdString(words.in(language_));
}

FirstState WindowPresenter::firstState(const InstallStatus& found, bool sandboxed) const {
    // What an uninstall would take away: the app, or what the record names.
    const bool installed = found.app.installed || found.record;
    // A sandboxed run keeps this subhead whatever was found, while the button, the statuses and
    // the uninstall offer still follow `installed`.
    QString subhead = said(sentence("window.sandboxed"));
    if (!sandboxed) subhead = installed ? foundSubhead(found) : said(sentence("window.tagline"));
    FirstState state{
        .subhead = subhead,
        .action = said(installed ? sentence("window.reinstall") : sentence("window.install")),
        .offersUninstall = installed};
    // Otherwise `statuses` stays empty. A record without an app is enough to fill it, and the app
    // card then says that the app is not installed.
    if (installed) {
        state.statuses = {{InstallStep::app, appFound(found.app)},
                          {InstallStep::hooks, hooksFound(found.agents)},
                          {InstallStep::extensions, extensionFound(found.editors)}};
    }
    return state;
}

RunMessage WindowPresenter::installing() const {
    return {said(sentence("window.installing")), fewSeconds()};
}

RunMessage WindowPresenter::uninstalling() const {
    return {said(sentence("window.uninstalling")), fewSeconds()};
}

RunMessage WindowPresenter::waitingForOtherInstaller() const {
    return {said(sentence("window.waiting")), said(sentence("window.waitingForOther"))};
}

// The quitting note needs both the app step and a running app to quit; every other start shows the
// few-seconds note.
StepStart WindowPresenter::stepStarted(InstallStep step, bool quitsRunningApp) const {
    return {said(sentence("window.working")), step == InstallStep::app && quitsRunningApp
                                                  ? said(sentence("window.quittingApp"))
                                                  : fewSeconds()};
}

// A run that never started is dealt with first, as its report has no step results to show.
// Otherwise each step gets its card, and the first failure, if there is one, decides the headline,
// subhead and button.
RunOutcome WindowPresenter::installOutcome(const InstallReport& report) const {
    if (report.notRun) {
        return notStarted(*report.notRun, said(sentence("window.installNotStarted")),
                          said(sentence("window.tryAgain")), PrimaryAction::install);
    }
    RunOutcome outcome;
    const std::vector<StepResult> results = report.steps();
    for (const StepResult& result : results) {
        outcome.end.cards.push_back({result.step, cardState(result), cardStatus(result, report)});
    }
    const ExtensionsResult& extensions = report.extensions;
    // Independent of the other steps: if the app step failed but the extensions went in, their
    // editors still need a reload and are named.
    if (extensions.ok && !extensions.skipped) outcome.editorsToReload = extensions.editors;

    // Finds the first failure in the report's order; with several, only its detail reaches the
    // subhead, while each failed card shows its own state. A skipped step with `ok` set is no
    // failure. The iterator points into the local `results`, which must stay unchanged until its
    // last use.
    const auto failed =
        std::find_if(results.begin(), results.end(), [](const StepResult& r) { return !r.ok; });
    outcome.allSet = failed == results.end();
    if (outcome.allSet) {
        outcome.end.headline = said(sentence("window.allSet"));
        outcome.end.subhead = doneSubhead(report.hooks);
        outcome.end.action = said(sentence("window.launch"));
        outcome.next = PrimaryAction::launch;
    } else {
        outcome.end.headline = said(sentence("window.installIncomplete"));
        outcome.end.subhead = shown(failed->detail);
        outcome.end.action = said(sentence("window.tryAgain"));
        outcome.next = PrimaryAction::install;
    }
    return outcome;
}

// Like installOutcome, deals with a run that never started before reading any result. Here even a
// complete run leaves `allSet` false: the button goes back to offering an install, or offers the
// uninstall again when something is left.
RunOutcome WindowPresenter::uninstallOutcome(const Uninstalled& uninstalled) const {
    if (uninstalled.notRun) {
        return notStarted(*uninstalled.notRun, said(sentence("window.uninstallNotStarted")),
                          said(sentence("window.uninstallAgain")), PrimaryAction::uninstallAgain);
    }
    const UninstallReport report = reportUninstall(uninstalled);
    RunOutcome outcome{
        .end = {.headline = shown(report.headline),
                .subhead = shown(report.summary),
                .cards = {},
                .action = said(report.complete ? sentence("window.install")
                                               : sentence("window.uninstallAgain"))},
        .allSet = false,
        .editorsToReload = {},
        .next = report.complete ? PrimaryAction::install : PrimaryAction::uninstallAgain};
    // Goes over the steps rather than over what is left, so that removed steps also get a card,
    // set back to idle.
    for (const InstallStep step : allInstallSteps) {
        const bool left = isLeft(report, step);
        outcome.end.cards.push_back(
            {step, left ? CapabilityCard::State::failed : CapabilityCard::State::idle,
             said(left ? sentence("window.notRemoved") : sentence("window.removed"))});
    }
    return outcome;
}

WindowWords WindowPresenter::words() const {
    // Pairs the card's words with its step, as the window looks them up by step. The description
    // is the step's full title, for accessibility, where the visible name is short.
    const auto card = [&](InstallStep step, const QString& name, const Sentence& status) {
        return std::pair{
            step,
            CardWords{.name = name, .status = said(status), .description = shown(title(step))}};
    };
    return {
        .title = said(sentence("window.title")),
        .cards = {card(InstallStep::app, QStringLiteral("App"), sentence("window.applications")),
                  card(InstallStep::hooks, QStringLiteral("hook"), sentence("window.autoWired")),
                  card(InstallStep::extensions, said(sentence("window.extensionCard")),
                       sentence("window.preciseJump"))},
        .progress = said(sentence("window.progress")),
        .uninstallLink = said(sentence("window.uninstallLink")),
        .uninstall = {.question = said(sentence("window.uninstallQuestion")),
                      .warning = said(sentence("window.uninstallWarning")),
                      .uninstall = said(sentence("window.uninstallAnswer")),
                      .cancel = said(sentence("window.cancel"))}};
}

std::optional<ReloadHint> WindowPresenter::reloadHint(
    const std::vector<std::string>& editors) const {
    // An empty result tells the caller that there is nothing to reload; the sentence below would
    // otherwise name no editor.
    if (editors.empty()) return std::nullopt;
    return ReloadHint{
        .leadIn = said(sentence("window.reloadLeadIn")),
        .body = said(sentence("window.reloadEditors"), {{"editors", texts::names(editors)}}),
        .instruction = said(sentence("window.reloadInstruction")),
        .description = said(sentence("window.reloadKeys"))};
}

}  // namespace morlune
