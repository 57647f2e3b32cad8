// What the window shows for each report an install can end with, and what its button does next.
#include <gtest/gtest.h>

#include "FoundHomes.h"
#include "support/Language.h"
#include "window/WindowPresenter.h"

namespace morlune::test {
namespace {

using State = CapabilityCard::State;

// Inside morlune::test this fixture hides the presenter class of the same name, so the tests reach
// the real one as morlune::WindowPresenter through shownIn(). Both tests are TEST_P: their bodies
// run once for each parameter value the suite is instantiated with, and expected texts come from
// localized() so that they follow that value.
class WindowPresenter : public BilingualTest {};
MORLUNE_IN_BOTH_LANGUAGES(WindowPresenter);

// The default detail serves steps whose text no expectation reads. A failing step gets its own
// words, because the failed app's detail is expected back as the subhead.
StepResult result(InstallStep step, bool ok, const std::string& detail = "detail") {
    return StepResult{step, ok, Text::verbatim(detail)};
}

// The presenter in the language the test reads.
morlune::WindowPresenter shownIn() {
    // The qualified name is needed here: unqualified, WindowPresenter would mean the fixture
    // above.
    return morlune::WindowPresenter(language());
}

// Keeps the order of the cards, so comparing the whole vector also checks how many cards there are
// and that they come as app, hooks, extensions.
std::vector<State> states(const RunEnd& end) {
    std::vector<State> all;
    for (const CardShown& card : end.cards) all.push_back(card.state);
    return all;
}

// The counterpart of states() for the words on the cards, as UTF-8 strings that compare directly
// with the localized() ones.
std::vector<std::string> statuses(const RunEnd& end) {
    std::vector<std::string> all;
    for (const CardShown& card : end.cards) all.push_back(card.status.toStdString());
    return all;
}

// Each row pairs a report with all that the window should say about it. The reports list app,
// hooks and extensions in that order and leave the last member empty.
TEST_P(WindowPresenter, InstallOutcomeForEachReport) {
    const std::string restart = localized("重开一个 Claude Code 会话即可看到状态",
                                          "Restart a Claude Code session to see it light up");
    const std::string allSet = localized("装好了", "All set");
    const std::string incomplete = localized("安装未完成", "Install incomplete");
    const std::string launch = localized("启动 Morlune", "Launch Morlune");
    const std::string tryAgain = localized("重试", "Try again");
    const std::string failed = localized("失败", "Failed");
    const std::string applications = localized("应用程序", "Applications");
    const std::string sevenEvents = localized("7 个事件", "7 events");

    const StepResult appOk = result(InstallStep::app, true);
    const HooksResult hooksOk{result(InstallStep::hooks, true)};
    const ExtensionsResult noEditors{result(InstallStep::extensions, true)};
    ExtensionsResult windsurf{result(InstallStep::extensions, true)};
    windsurf.editors = {"Windsurf"};
    // The hooks step itself succeeded and Codex alone failed. The card therefore stays ok, its
    // status narrows to Claude, and the Codex note takes the subhead where the restart advice
    // would stand.
    HooksResult claudeOnly{result(InstallStep::hooks, true)};
    claudeOnly.codex = {
        CodexOutcome::failed,
        Text::verbatim("Codex: ~/.codex/hooks.json could not be written — as it stands")};
    // With more agents about, the card names those wired.
    HooksResult withOthers = claudeOnly;
    // Dereferenced without a check, so both ids must be ones that byId finds.
    const agents::Agent& gemini = *agents::byId("gemini-cli");
    const agents::Agent& copilot = *agents::byId("copilot");
    // Copilot is reported but not wired, so the status must leave it out and read "Claude Code,
    // Gemini CLI". The Codex note copied from claudeOnly still takes the subhead.
    withOthers.agents = {{&gemini, true, Text::verbatim("Gemini CLI wired")},
                         {&copilot, false, Text::verbatim("Copilot not wired")}};
    // Without Codex, the closing line names every agent wired.
    HooksResult threeWired{result(InstallStep::hooks, true)};
    // Codex keeps its default here, so no note claims the subhead and the restart advice can list
    // the three agents, the last one joined by "or".
    threeWired.agents = {{&gemini, true, Text::verbatim("Gemini CLI wired")},
                         {&copilot, true, Text::verbatim("Copilot wired")}};
    // Carries both flags to pin down their precedence: failed wins over skipped on the card. Its
    // detail differs from the app's "first failure", so the subhead shows which of the two was
    // picked.
    ExtensionsResult failedAndSkipped{result(InstallStep::extensions, false, "second failure")};
    failedAndSkipped.skipped = true;
    // Keeps the editor found and adds the skipped flag, so an empty reload list can come from
    // nothing but the skip.
    ExtensionsResult windsurfSkipped = windsurf;
    windsurfSkipped.skipped = true;
    const std::vector<std::string> none;

    // The states and statuses stand in card order. The action also decides two expectations that
    // have no column of their own, see the end of the loop.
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
        // Names the row in a failure message, since all rows share the same assertion lines.
        SCOPED_TRACE(c.name);
        const RunOutcome outcome = shownIn().installOutcome(c.report);
        EXPECT_EQ(c.states, states(outcome.end));
        EXPECT_EQ(c.statuses, statuses(outcome.end));
        EXPECT_EQ(c.headline, outcome.end.headline.toStdString());
        EXPECT_EQ(c.subhead, outcome.end.subhead.toStdString());
        EXPECT_EQ(c.action, outcome.end.action.toStdString());
        EXPECT_EQ(c.editorsToReload, outcome.editorsToReload);
        // Derived from the button's words: a row with the launch text expects allSet and
        // PrimaryAction::launch, a row with the "Try again" text expects neither and a button that
        // installs again. This works as long as the two texts differ in each language.
        EXPECT_EQ(c.action == launch, outcome.allSet);
        EXPECT_EQ(c.action == launch ? PrimaryAction::launch : PrimaryAction::install,
                  outcome.next);
    }
}

// The window as it opens says what the inspection found in the home, never fixed words.
TEST_P(WindowPresenter, FirstStateTellsWhatWasFound) {
    // The homes below are copies of this one with a few fields changed, so a row's expected words
    // differ from the "complete" row just where its home does.
    const InstallStatus complete = completeInstall();
    InstallStatus unwired = complete;
    unwired.agents[0].wired = false;
    InstallStatus oneEditorMissing = complete;
    // The card still reads "VS Code" for this home; the missing extension in Cursor shows in the
    // subhead alone.
    oneEditorMissing.editors[1] = editorFound("Cursor", true, false);
    InstallStatus appOlder = complete;
    appOlder.app.version = "0.9";
    appOlder.app.current = false;
    // Copied before Codex is added to appOlder on the next line, so this home keeps the agents of
    // the complete one and its card reads "Claude Code". Swapping the two lines would break that
    // row.
    InstallStatus appNewer = appOlder;
    appOlder.agents[1] = agentFound("codex", "Codex", true, true);
    // The current flag is already false from the copy, as in appOlder. What turns "Older" into
    // "Newer" must thus be the version itself: 1.10 against the carried 1.0.
    appNewer.app.version = "1.10";
    // The app taken out by hand: the record still tells what an uninstall would take.
    InstallStatus appGone = complete;
    // The reset clears the version along with the rest, so the carried version has to be put back.
    appGone.app = AppState{};
    appGone.app.carried = "1.0";
    appGone.editors[0] = editorFound("VS Code", true, false);
    InstallStatus noEditor = complete;
    // Having no editor at all is not counted as amiss: the subhead still says installed, and the
    // card explains itself with "No editor".
    noEditor.editors = {editorFound("VS Code", false, false), editorFound("Cursor", false, false)};

    // Opens the subhead of each home with a problem. Several problems follow it in one line,
    // parted by a semicolon, as in the "app gone" row.
    const std::string amiss = localized("有些没有就位：", "Not everything is in place: ");
    const struct {
        const char* name;
        InstallStatus found;
        std::string subhead;
        std::vector<std::string> statuses;  // none: the cards keep their own words
    } homes[] = {
        {"nothing",
         {},
         localized("菜单栏上的 Claude Code 会话雷达",
                   "A radar for your Claude Code sessions, in the menu bar"),
         {}},
        {"complete",
         complete,
         localized("已安装 · 版本 1.0", "Installed · version 1.0"),
         {localized("最新 · 1.0", "Current · 1.0"), "Claude Code", "VS Code"}},
        {"hook unwired by hand",
         unwired,
         amiss + localized("状态 hook 在 Claude Code 里没有就位",
                           "the status hook is not in place for Claude Code"),
         {localized("最新 · 1.0", "Current · 1.0"), localized("未接线", "Not wired"), "VS Code"}},
        {"extension missing from one editor",
         oneEditorMissing,
         amiss + localized("扩展在 Cursor 里没有就位", "the extension is not in place in Cursor"),
         {localized("最新 · 1.0", "Current · 1.0"), "Claude Code", "VS Code"}},
        {"app older than carried, Codex wired too",
         appOlder,
         amiss + localized("App 是 0.9 版，本安装程序带的是 1.0",
                           "the app is version 0.9, this installer carries 1.0"),
         {localized("较旧 · 0.9", "Older · 0.9"),
          localized("Claude Code、Codex", "Claude Code, Codex"), "VS Code"}},
        {"app newer than carried",
         appNewer,
         amiss + localized("App 是 1.10 版，本安装程序带的是 1.0",
                           "the app is version 1.10, this installer carries 1.0"),
         {localized("较新 · 1.10", "Newer · 1.10"), "Claude Code", "VS Code"}},
        {"app gone, extension missing",
         appGone,
         amiss + localized("App 不在；扩展在 VS Code 里没有就位",
                           "the app is missing; the extension is not in place in VS Code"),
         {localized("未安装", "Not installed"), "Claude Code",
          localized("未装入", "Not installed")}},
        {"no editor",
         noEditor,
         localized("已安装 · 版本 1.0", "Installed · version 1.0"),
         {localized("最新 · 1.0", "Current · 1.0"), "Claude Code",
          localized("没有编辑器", "No editor")}},
    };
    for (const auto& home : homes) {
        SCOPED_TRACE(home.name);
        const FirstState state = shownIn().firstState(home.found, false);
        EXPECT_EQ(home.subhead, state.subhead.toStdString());
        // An empty status list marks the home where nothing was found. That row expects "Install"
        // and no offer to uninstall; the others expect "Reinstall" and the offer, even the one
        // whose app is gone.
        const bool installed = !home.statuses.empty();
        EXPECT_EQ(installed, state.offersUninstall);
        EXPECT_EQ(installed ? localized("重新安装", "Reinstall") : localized("开始安装", "Install"),
                  state.action.toStdString());
        // The presenter pairs each status with its step. The words are collected here in the order
        // given, and the table's order is the order expected.
        std::vector<std::string> statuses;
        for (const auto& [step, status] : state.statuses) statuses.push_back(status.toStdString());
        EXPECT_EQ(home.statuses, statuses);
        // A sandboxed run says so above all, and the cards still tell what was found.
        const FirstState sandboxed = shownIn().firstState(home.found, true);
        EXPECT_EQ(localized("⚠︎ 测试模式：只会写入沙箱目录",
                            "⚠︎ Test mode: writes to a sandbox directory only"),
                  sandboxed.subhead.toStdString());
        // Compares the pairs whole, so the steps must match as well as the words.
        EXPECT_EQ(state.statuses, sandboxed.statuses);
    }
}

}  // namespace
}  // namespace morlune::test
