// What the window shows for each report an install can end with, and what its button does next.
#include <gtest/gtest.h>

#include "support/Language.h"
#include "ui/WindowPresenter.h"

namespace morlune::test {
namespace {

using State = CapabilityCard::State;

// Having the same name as the class under test, this fixture hides it throughout the namespace, so
// the presenter itself has to be written as morlune::WindowPresenter.
class WindowPresenter : public BilingualTest {};
MORLUNE_IN_BOTH_LANGUAGES(WindowPresenter);

// The detail is wrapped verbatim, so a case can expect the same string whichever language the test
// runs in.
StepResult result(InstallStep step, bool ok, const std::string& detail = "detail") {
    return StepResult{step, ok, Text::verbatim(detail)};
}

// The presenter in the language the test reads.
morlune::WindowPresenter shownIn() {
    return morlune::WindowPresenter(language());
}

// Flattening the cards into a vector lets one comparison check their number, order and values
// together. The order the table expects is app, hooks, extensions.
std::vector<State> states(const RunEnd& end) {
    std::vector<State> all;
    for (const CardShown& card : end.cards) all.push_back(card.state);
    return all;
}

std::vector<std::string> statuses(const RunEnd& end) {
    std::vector<std::string> all;
    for (const CardShown& card : end.cards) all.push_back(card.status.toStdString());
    return all;
}

TEST_P(WindowPresenter, InstallOutcomeForEachReport) {
    // The subhead expected when every step succeeds and there is no Codex note to show instead.
    const std::string restart = localized("重开一个 Claude Code 会话即可看到状态",
                                          "Restart a Claude Code session to see it light up");
    const std::string allSet = localized("装好了", "All set");
    const std::string incomplete = localized("安装未完成", "Install incomplete");
    const std::string launch = localized("启动 Morlune", "Launch Morlune");
    const std::string tryAgain = localized("重试", "Try again");
    const std::string failed = localized("失败", "Failed");
    const std::string applications = localized("应用程序", "Applications");
    const std::string sevenEvents = localized("7 个事件", "7 events");

    // Successful steps keep the default "detail" text. No expected string contains it, so a
    // status, headline or subhead that leaked it would fail the comparison.
    const StepResult appOk = result(InstallStep::app, true);
    const HooksResult hooksOk{result(InstallStep::hooks, true)};
    const ExtensionsResult noEditors{result(InstallStep::extensions, true)};
    ExtensionsResult windsurf{result(InstallStep::extensions, true)};
    windsurf.editors = {"Windsurf"};
    // The hooks step counts as ok although Codex failed: the card stays ok with a narrower status,
    // the headline is still the all-set one, and the Codex note takes the subhead in place of the
    // restart line.
    HooksResult claudeOnly{result(InstallStep::hooks, true)};
    claudeOnly.codex = {
        CodexOutcome::failed,
        Text::verbatim("Codex: ~/.codex/hooks.json could not be written — as it stands")};
    // With more agents about, the card names those wired.
    HooksResult withOthers = claudeOnly;
    // The lookup result is dereferenced at once, so both ids must be known to agents::byId. The
    // agent lists below store the addresses of these entries.
    const agents::Agent& gemini = *agents::byId("gemini-cli");
    const agents::Agent& copilot = *agents::byId("copilot");
    // The flag says whether the agent was wired. Gemini CLI is true and joins Claude Code in the
    // card's status, while Copilot is false and is left out. The Codex failure copied from
    // claudeOnly still supplies the subhead.
    withOthers.agents = {{&gemini, true, Text::verbatim("Gemini CLI wired")},
                         {&copilot, false, Text::verbatim("Copilot not wired")}};
    // Without Codex, the closing line names every agent wired.
    HooksResult threeWired{result(InstallStep::hooks, true)};
    // Both flags are true and Codex is left at its default, so the status lists three names and
    // the subhead becomes a restart line joining the same three with "or".
    threeWired.agents = {{&gemini, true, Text::verbatim("Gemini CLI wired")},
                         {&copilot, true, Text::verbatim("Copilot wired")}};
    // Sets two conflicting signals, not ok and skipped, to pin down that failure wins on the card.
    // Its detail differs from the app step's, so the subhead shows which of two failures was
    // picked.
    ExtensionsResult failedAndSkipped{result(InstallStep::extensions, false, "second failure")};
    failedAndSkipped.skipped = true;
    // Keeps the editor list from windsurf, so the empty reload list expected below can only come
    // from the skipped flag.
    ExtensionsResult windsurfSkipped = windsurf;
    windsurfSkipped.skipped = true;
    const std::vector<std::string> none;

    // Rows are filled by position, so the field order here must match the initialisers below. The
    // fourth, empty element of each report leaves that member at its default.
    struct Case {
        const char* name;
        InstallReport report;
        std::vector<State> states;
        std::vector<std::string> statuses;
        std::string headline, subhead, action;
        std::vector<std::string> editorsToReload;
    } cases[] = {
        // A skipped extension step names no editor to reload, even with editors found.
        {"all ok, no Codex, extension skipped",
         {appOk, hooksOk, windsurfSkipped, {}},
         {State::ok, State::ok, State::skipped},
         {applications, sevenEvents, localized("已跳过", "Skipped")},
         allSet,
         restart,
         launch,
         none},
        {"Codex failed, extension ok without editors",
         {appOk, claudeOnly, noEditors, {}},
         {State::ok, State::ok, State::ok},
         {applications, localized("仅 Claude", "Claude only"), localized("已装入", "Installed")},
         allSet,
         shown(claudeOnly.codex.note),
         launch,
         none},
        {"other agents, one wired",
         {appOk, withOthers, noEditors, {}},
         {State::ok, State::ok, State::ok},
         {applications, localized("Claude Code、Gemini CLI", "Claude Code, Gemini CLI"),
          localized("已装入", "Installed")},
         allSet,
         shown(claudeOnly.codex.note),
         launch,
         none},
        {"three agents wired, no Codex",
         {appOk, threeWired, noEditors, {}},
         {State::ok, State::ok, State::ok},
         {applications,
          localized("Claude Code、Gemini CLI、Copilot", "Claude Code, Gemini CLI, Copilot"),
          localized("已装入", "Installed")},
         allSet,
         localized("重开一个 Claude Code、Gemini CLI 或 Copilot 会话即可看到状态",
                   "Restart a Claude Code, Gemini CLI or Copilot session to see it light up"),
         launch,
         none},
        {"app failed, hint for Windsurf",
         {result(InstallStep::app, false, "Copy failed: /A/Morlune.app: No space left"),
          hooksOk,
          windsurf,
          {}},
         {State::failed, State::ok, State::ok},
         {failed, sevenEvents, localized("已装入", "Installed")},
         incomplete,
         "Copy failed: /A/Morlune.app: No space left",
         tryAgain,
         {"Windsurf"}},
        {"failed and skipped is failed; the first failure speaks",
         {result(InstallStep::app, false, "first failure"), claudeOnly, failedAndSkipped, {}},
         {State::failed, State::ok, State::failed},
         {failed, localized("仅 Claude", "Claude only"), failed},
         incomplete,
         "first failure",
         tryAgain,
         none},
    };
    for (const Case& c : cases) {
        // Adds the case name to a failure message. The checks are all EXPECTs, so one bad case
        // doesn't hide the rest.
        SCOPED_TRACE(c.name);
        const RunOutcome outcome = shownIn().installOutcome(c.report);
        EXPECT_EQ(c.states, states(outcome.end));
        EXPECT_EQ(c.statuses, statuses(outcome.end));
        EXPECT_EQ(c.headline, outcome.end.headline.toStdString());
        EXPECT_EQ(c.subhead, outcome.end.subhead.toStdString());
        EXPECT_EQ(c.action, outcome.end.action.toStdString());
        EXPECT_EQ(c.editorsToReload, outcome.editorsToReload);
        // The action label doubles as the expectation for the flag and the next step: a row with
        // the launch label needs allSet true and PrimaryAction::launch, and a row with "Try again"
        // needs false and PrimaryAction::install.
        EXPECT_EQ(c.action == launch, outcome.allSet);
        EXPECT_EQ(c.action == launch ? PrimaryAction::launch : PrimaryAction::install,
                  outcome.next);
    }
}

}  // namespace
}  // namespace morlune::test
