#pragma once

#include <QString>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "core/InstallReport.h"
#include "core/InstallStatus.h"
#include "domain/Uninstalled.h"
#include "texts/Sentences.h"
#include "window/InstallerWindow.h"
#include "window/WindowWords.h"

namespace morlune {

// What the installer window shows at each point of its flows (worked out from where the install
// stands or from what a run reported) is told by WindowPresenter below, in the user's language.

// What the primary button does next.
enum class PrimaryAction { install, launch, uninstallAgain };

// The headline and the note under it while a run goes on.
struct RunMessage {
    QString headline;
    QString note;
};

// A step that has just started: its card's status, and the note under the headline.
struct StepStart {
    QString status;
    QString note;
};

// The window at the end of a run, and what the primary button does then.
struct RunOutcome {
    RunEnd end;
    // The primary button in the colour of success.
    bool allSet = false;
    // The editors the reload hint names; none collapses it.
    std::vector<std::string> editorsToReload{};
    PrimaryAction next = PrimaryAction::install;
};

// Works out what the window shows, in one language; touches no view and no engine.
class WindowPresenter {
  public:
    explicit WindowPresenter(Language language) : language_(language) {}

    // The window before any run, from what an inspection of the home `found`: each card says
    // how its step stands and the subhead what is not in place, unless the run is `sandboxed`,
    // which the subhead says above all. A home with nothing of ours keeps the cards' own words.
    FirstState firstState(const InstallStatus& found, bool sandboxed) const;
    RunMessage installing() const;
    RunMessage uninstalling() const;
    RunMessage waitingForOtherInstaller() const;
    // The app step tells when it quits the running app first.
    StepStart stepStarted(InstallStep step, bool quitsRunningApp) const;
    RunOutcome installOutcome(const InstallReport& report) const;
    RunOutcome uninstallOutcome(const Uninstalled& uninstalled) const;

    // The window's own words, which its views show from the start.
    WindowWords words() const;
    // The reload hint naming `editors`, in the order given; none for no editor.
    std::optional<ReloadHint> reloadHint(const std::vector<std::string>& editors) const;

  private:
    // A sentence of the catalogue, and the engine's words, in the window's language.
    QString said(const Sentence& sentence, std::initializer_list<texts::Filling> values = {}) const;
    QString shown(const Text& words) const;
    QString appFound(const AppState& app) const;
    QString hooksFound(const std::vector<AgentState>& agents) const;
    QString extensionFound(const std::vector<EditorState>& editors) const;
    QString foundSubhead(const InstallStatus& found) const;
    QString cardStatus(const StepResult& result, const InstallReport& report) const;
    QString doneSubhead(const HooksResult& hooks) const;
    QString fewSeconds() const;
    RunOutcome notStarted(const Text& why, const QString& headline, const QString& action,
                          PrimaryAction next) const;

    Language language_;
};

}  // namespace morlune
