/*
 * Turns what was found on the machine, or what a run reported, into the texts, card states and
 * next button action for the window, in one language. It changes no view: each public method
 * returns a plain value that its caller applies. A first state covers the time before a run, short
 * messages cover the run itself, and an outcome covers its end. Both outcome methods look for a
 * run that never started before they read any results.
 */
#include "ui/WindowPresenter.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "core/UninstallReport.h"
#include "texts/Catalogue.h"

namespace morlune {

namespace {

// A failure wins over a skip. cardStatus checks in the same order, so a card's state and its word
// agree.
CapabilityCard::State cardState(const StepResult& result) {
    if (!result.ok) return CapabilityCard::State::failed;
    return result.skipped ? CapabilityCard::State::skipped : CapabilityCard::State::ok;
}

// Compares two dotted versions number by number ("1.10" is newer than "1.9"); a part that is no
// number counts as 0.
int compareVersions(std::string_view first, std::string_view second) {
    // Cuts the first part off `rest` and returns its number. When no dot is left, `rest` becomes
    // empty, which is what lets the loop below end.
    const auto next = [](std::string_view& rest) {
        const size_t dot = rest.find('.');
        const std::string_view part = rest.substr(0, dot);
        rest = dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
        long number = 0;
        // A part that does not begin with a number, or that overflows, leaves `number` at 0.
        // Leading digits still count, so "3b" gives 3.
        std::from_chars(part.data(), part.data() + part.size(), number);
        return number;
    };
    // Goes on until both are used up, so the shorter version is filled with zeros: "1.2" and
    // "1.2.0" compare 1 with 1, 2 with 2 and 0 with 0, and come out equal.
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
    // An agent or editor that is not present is left out whatever the predicate says. The others
    // keep the order of `rows`.
    for (const Row& row : rows)
        if (row.present && inPlace(row)) names.push_back(row.displayName);
    return names;
}

// Both are needed: an agent that is wired but whose scripts are not current counts as amiss.
bool agentInPlace(const AgentState& agent) {
    return agent.wired && agent.scriptsCurrent;
}

bool editorInPlace(const EditorState& editor) {
    return editor.current;
}

// Negates only the predicate, not the presence check in namesOf, so an agent or editor that is not
// on the machine appears in neither list.
template <typename Row, typename InPlace>
std::vector<std::string> namesAmiss(const std::vector<Row>& rows, InPlace inPlace) {
    return namesOf(rows, [&](const Row& row) { return !inPlace(row); });
}

}  // namespace

// The order of the checks decides the word: the versions are compared only for an app that is not
// current, and equal ones then mean "Changed". With 1.9 installed and 1.10 carried it reads "Older
// · 1.9". An app without a version shows "?" but compares as 0, so against a carried 1.2 it reads
// "Older · ?".
QString WindowPresenter::appFound(const AppState& app) const {
    if (!app.installed) return text("未安装", "Not installed");
    const QString version = QString::fromStdString(app.version.value_or("?"));
    if (app.current) return text("最新 · ", "Current · ") + version;
    const int order = compareVersions(app.version.value_or(""), app.carried.value_or(""));
    if (order < 0) return text("较旧 · ", "Older · ") + version;
    if (order > 0) return text("较新 · ", "Newer · ") + version;
    return text("已改动 · ", "Changed · ") + version;
}

QString WindowPresenter::hooksFound(const std::vector<AgentState>& agents) const {
    const std::vector<std::string> wired = namesOf(agents, agentInPlace);
    return wired.empty() ? text("未接线", "Not wired") : shown(texts::names(wired));
}

QString WindowPresenter::extensionFound(const std::vector<EditorState>& editors) const {
    // Asked first because namesOf returns an empty list both when no editor is present and when
    // none of those present holds the extension.
    if (std::none_of(editors.begin(), editors.end(),
                     [](const EditorState& editor) { return editor.present; }))
        return text("没有编辑器", "No editor");
    const std::vector<std::string> holding = namesOf(editors, editorInPlace);
    return holding.empty() ? text("未装入", "Not installed") : shown(texts::names(holding));
}

// "Installed" with the version when everything is in place; else what is not, one part each.
QString WindowPresenter::foundSubhead(const InstallStatus& found) const {
    const AppState& app = found.app;
    if (found.complete()) {
        const QString version = QString::fromStdString(app.version.value_or("?"));
        return text("已安装 · 版本 ", "Installed · version ") + version;
    }
    // Collects one part for each thing amiss, so several can stand side by side, and joins them at
    // the end.
    std::vector<Text> amiss;
    const std::string version = app.version.value_or("?");
    const std::string carried = app.carried.value_or("?");
    // At most one of these three applies. The versions are compared as text, since the sentence
    // names both and needs no direction; the last case is an app with the carried version that
    // still is not current.
    if (!app.installed)
        amiss.push_back({"App 不在", "the app is missing"});
    else if (!app.current && app.version != app.carried)
        amiss.push_back({"App 是 " + version + " 版，本安装程序带的是 " + carried,
                         "the app is version " + version + ", this installer carries " + carried});
    else if (!app.current)
        amiss.push_back({"App 被改动过", "the app was changed"});
    // Asked only of an installed app; for a missing one the part above already says enough.
    if (app.installed && !(app.desktop.menuEntry && app.desktop.icons))
        amiss.push_back({"应用菜单里缺少它", "it is missing from the application menu"});
    // Chinese wraps its words around the names while English ends with them, hence the empty
    // English tail.
    if (const auto agents = namesAmiss(found.agents, agentInPlace); !agents.empty())
        amiss.push_back(Text("状态 hook 在 ", "the status hook is not in place for ") +
                        texts::names(agents) + Text(" 里没有就位", ""));
    if (const auto editors = namesAmiss(found.editors, editorInPlace); !editors.empty())
        amiss.push_back(Text("扩展在 ", "the extension is not in place in ") +
                        texts::names(editors) + Text(" 里没有就位", ""));
    if (!found.record) amiss.push_back({"没有安装记录", "there is no install record"});
    return text("有些没有就位：", "Not everything is in place: ") +
           shown(joined(amiss, texts::partsSeparator()));
}

// A card's word after the install; the hooks card tells how Codex fared, or which agents were
// wired when others are on the machine.
QString WindowPresenter::cardStatus(const StepResult& result, const InstallReport& report) const {
    // Failure and skip return early, so the switch below sees only a step that ran and succeeded.
    if (!result.ok) return text("失败", "Failed");
    if (result.skipped) return text("已跳过", "Skipped");
    switch (result.step) {
        case InstallStep::app:
            return text("应用程序", "Applications");
        case InstallStep::hooks:
            // With more agents than Claude Code and Codex, the card names those wired.
            if (!report.hooks.agents.empty())
                return shown(texts::names(report.hooks.wiredAgents()));
            // Reached only when the report lists no agents; the outcome for Codex alone then picks
            // the word.
            switch (report.hooks.codex.outcome) {
                case CodexOutcome::absent:
                    return text("7 个事件", "7 events");
                case CodexOutcome::wired:
                    return QStringLiteral("Claude + Codex");
                case CodexOutcome::failed:
                    return text("仅 Claude", "Claude only");
            }
            break;
        case InstallStep::extensions:
            return text("已装入", "Installed");
    }
    // A step that no case handles gets an empty word. The switch has no default label, so a
    // compiler can warn when a new enumerator lacks a case.
    return QString();
}

// The subhead after an install without failures, chosen by how Codex fared.
QString WindowPresenter::doneSubhead(const HooksResult& hooks) const {
    switch (hooks.codex.outcome) {
        case CodexOutcome::wired:
            return text(
                "重开会话即可看到状态。Codex 里还要跑一次 /hooks 批准，否则 hook 不会执行。",
                "Restart your session to see it light up. In Codex, run /hooks once to approve — "
                "until then it stays inert.");
        // An install can be all set although Codex failed, since installOutcome looks only at the
        // `ok` of each step. The subhead then carries the note on Codex.
        case CodexOutcome::failed:
            return shown(hooks.codex.note);
        case CodexOutcome::absent:
            break;
    }
    return shown(texts::hooks::restartSession(hooks.wiredAgents()));
}

QString WindowPresenter::fewSeconds() const {
    return text("大约需要几秒钟", "This takes a few seconds");
}

// The end of a run that another installer kept from starting: says why, and offers `action`,
// which does `next`. No card is named: nothing ran, so each stays as the run found it.
RunOutcome WindowPresenter::notStarted(const Text& why, const QString& headline,
                                       const QString& action, PrimaryAction next) const {
    return {.end = {.headline = headline, .subhead = shown(why), .cards = {}, .action = action},
            .allSet = false,
            .editorsToReload = {},
            .next = next};
}

QString WindowPresenter::text(const char* chinese, const char* english) const {
    return QString::fromUtf8(language_ == Language::chinese ? chinese : english);
}

// A Text keeps both wordings while sentences are put together; the language is picked only here,
// at the end.
QString WindowPresenter::shown(const Text& words) const {
    return QString::fromStdString(words.in(language_));
}

FirstState WindowPresenter::firstState(const InstallStatus& found, bool sandboxed) const {
    // What an uninstall would take away: the app, or what the record names.
    const bool installed = found.app.installed || found.record;
    QString subhead = text("⚠︎ 测试模式：只会写入沙箱目录",
                           "⚠︎ Test mode: writes to a sandbox directory only");
    // Test mode replaces only the subhead. The action, the uninstall offer and the card statuses
    // still tell what was found.
    if (!sandboxed) {
        subhead = installed ? foundSubhead(found)
                            : text("菜单栏上的 Claude Code 会话雷达",
                                   "A radar for your Claude Code sessions, in the menu bar");
    }
    FirstState state{
        .subhead = subhead,
        .action = installed ? text("重新安装", "Reinstall") : text("开始安装", "Install"),
        .offersUninstall = installed};
    // When only a record is left, the cards are filled in too: the app card reads "Not installed"
    // while the button offers "Reinstall". With neither app nor record the statuses stay empty.
    if (installed) {
        state.statuses = {{InstallStep::app, appFound(found.app)},
                          {InstallStep::hooks, hooksFound(found.agents)},
                          {InstallStep::extensions, extensionFound(found.editors)}};
    }
    return state;
}

RunMessage WindowPresenter::installing() const {
    return {text("正在安装", "Installing"), fewSeconds()};
}

RunMessage WindowPresenter::uninstalling() const {
    return {text("正在卸载", "Uninstalling"), fewSeconds()};
}

RunMessage WindowPresenter::waitingForOtherInstaller() const {
    return {text("正在等待", "Waiting"),
            text("正在等待另一个安装程序结束…", "Waiting for another installer to finish…")};
}

// The quitting note needs both conditions, so the flag may stay set for a whole run without
// changing the note of the later steps.
StepStart WindowPresenter::stepStarted(InstallStep step, bool quitsRunningApp) const {
    return {text("进行中", "Working"),
            step == InstallStep::app && quitsRunningApp
                ? text("正在退出运行中的 Morlune…", "Quitting the running Morlune…")
                : fewSeconds()};
}

RunOutcome WindowPresenter::installOutcome(const InstallReport& report) const {
    if (report.notRun) {
        return notStarted(*report.notRun, text("没有开始安装", "Install not started"),
                          text("重试", "Try again"), PrimaryAction::install);
    }
    RunOutcome outcome;
    // Kept in a local because `failed` below is an iterator into it.
    const std::vector<StepResult> results = report.steps();
    for (const StepResult& result : results) {
        outcome.end.cards.push_back({result.step, cardState(result), cardStatus(result, report)});
    }
    const ExtensionsResult& extensions = report.extensions;
    // Depends on the extensions step alone: the editors are named even when another step failed,
    // and left out when this one failed or was skipped.
    if (extensions.ok && !extensions.skipped) outcome.editorsToReload = extensions.editors;

    // Finds the first failure in step order. If the hooks and the extensions both fail, both cards
    // show it, but the subhead gives only the detail of the one listed first.
    const auto failed =
        std::find_if(results.begin(), results.end(), [](const StepResult& r) { return !r.ok; });
    // A skipped step whose `ok` is set does not stand in the way of "All set".
    outcome.allSet = failed == results.end();
    if (outcome.allSet) {
        outcome.end.headline = text("装好了", "All set");
        outcome.end.subhead = doneSubhead(report.hooks);
        outcome.end.action = text("启动 Morlune", "Launch Morlune");
        outcome.next = PrimaryAction::launch;
    } else {
        outcome.end.headline = text("安装未完成", "Install incomplete");
        outcome.end.subhead = shown(failed->detail);
        outcome.end.action = text("重试", "Try again");
        outcome.next = PrimaryAction::install;
    }
    return outcome;
}

RunOutcome WindowPresenter::uninstallOutcome(const Uninstalled& uninstalled) const {
    if (uninstalled.notRun) {
        return notStarted(*uninstalled.notRun, text("没有开始卸载", "Uninstall not started"),
                          text("再次卸载", "Uninstall again"), PrimaryAction::uninstallAgain);
    }
    const UninstallReport report = reportUninstall(uninstalled);
    // `complete` picks the button's text and its action separately, so the two choices have to
    // stay in step. `allSet` is false even after a complete uninstall, which keeps the button out
    // of the success colour.
    RunOutcome outcome{
        .end = {.headline = shown(report.headline),
                .subhead = shown(report.summary),
                .cards = {},
                .action = report.complete ? text("开始安装", "Install")
                                          : text("再次卸载", "Uninstall again")},
        .allSet = false,
        .editorsToReload = {},
        .next = report.complete ? PrimaryAction::install : PrimaryAction::uninstallAgain};
    // Gives every step a card, whether or not something of it is left. A removed part goes back to
    // idle, not to ok, since nothing is installed there any more.
    for (const InstallStep step : allInstallSteps) {
        const bool left = isLeft(report, step);
        outcome.end.cards.push_back(
            {step, left ? CapabilityCard::State::failed : CapabilityCard::State::idle,
             left ? text("未移除", "Not removed") : text("已移除", "Removed")});
    }
    return outcome;
}

}  // namespace morlune
