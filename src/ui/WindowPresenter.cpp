#include "ui/WindowPresenter.h"

#include <algorithm>

#include "core/UninstallReport.h"
#include "texts/Catalogue.h"

namespace morlune {

namespace {

CapabilityCard::State cardState(const StepResult& result) {
    if (!result.ok) return CapabilityCard::State::failed;
    return result.skipped ? CapabilityCard::State::skipped : CapabilityCard::State::ok;
}

}  // namespace

// A card's word after the install; the hooks card tells how Codex fared, or which agents were
// wired when others are on the machine.
QString WindowPresenter::cardStatus(const StepResult& result, const InstallReport& report) const {
    if (!result.ok) return text("失败", "Failed");
    if (result.skipped) return text("已跳过", "Skipped");
    switch (result.step) {
        case InstallStep::app:
            return text("应用程序", "Applications");
        case InstallStep::hooks:
            // With more agents than Claude Code and Codex, the card names those wired.
            if (!report.hooks.agents.empty())
                return shown(texts::names(report.hooks.wiredAgents()));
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

QString WindowPresenter::shown(const Text& words) const {
    return QString::fromStdString(words.in(language_));
}

FirstState WindowPresenter::firstState(bool installed, bool sandboxed) const {
    QString subhead = text("⚠︎ 测试模式：只会写入沙箱目录",
                           "⚠︎ Test mode: writes to a sandbox directory only");
    if (!sandboxed) {
        subhead = installed ? text("已安装 · 版本 " MORLUNE_VERSION,
                                   "Installed · version " MORLUNE_VERSION)
                            : text("菜单栏上的编程智能体会话雷达",
                                   "A radar for your coding agents' sessions, in the menu bar");
    }
    FirstState state{
        .subhead = subhead,
        .action = installed ? text("重新安装", "Reinstall") : text("开始安装", "Install"),
        .offersUninstall = installed};
    if (installed) {
        state.statuses = {{InstallStep::app, text("已就位", "In place")},
                          {InstallStep::hooks, text("已接线", "Wired")},
                          {InstallStep::extensions, text("已安装", "Installed")}};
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
    const std::vector<StepResult> results = report.steps();
    for (const StepResult& result : results) {
        outcome.end.cards.push_back({result.step, cardState(result), cardStatus(result, report)});
    }
    const ExtensionsResult& extensions = report.extensions;
    if (extensions.ok && !extensions.skipped) outcome.editorsToReload = extensions.editors;

    const auto failed =
        std::find_if(results.begin(), results.end(), [](const StepResult& r) { return !r.ok; });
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
    RunOutcome outcome{
        .end = {.headline = shown(report.headline),
                .subhead = shown(report.summary),
                .cards = {},
                .action = report.complete ? text("开始安装", "Install")
                                          : text("再次卸载", "Uninstall again")},
        .allSet = false,
        .editorsToReload = {},
        .next = report.complete ? PrimaryAction::install : PrimaryAction::uninstallAgain};
    for (const InstallStep step : allInstallSteps) {
        const bool left = isLeft(report, step);
        outcome.end.cards.push_back(
            {step, left ? CapabilityCard::State::failed : CapabilityCard::State::idle,
             left ? text("未移除", "Not removed") : text("已移除", "Removed")});
    }
    return outcome;
}

}  // namespace morlune
