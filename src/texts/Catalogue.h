#pragma once

// Every word the installer says outside its window, as functions that fill the catalogue's
// sentences (texts/Sentences.h) in each language: what each step did or would do, what an
// uninstall took away, why a run did not start, and the entry's own messages. Steps and reports
// build their outcomes from these as values; the entry shows them in the user's language.

#include <optional>
#include <string>
#include <vector>

#include "texts/Text.h"

namespace morlune::texts {

// Names as a user reads a list of them: "、" between two in Chinese, ", " in English.
Text names(const std::vector<std::string>& names);
// Between two independent parts of one detail: "；" or "; ".
Text partsSeparator();

namespace steps {
Text appTitle();         // "App"
Text hooksTitle();       // "Status hook"
Text extensionsTitle();  // "Editor extension"
}  // namespace steps

// The app step. `dryRun`: a dry run, which tells what it would do.
namespace app {
Text brokenPackage();
Text copyFailed(const std::string& why);
Text installedTo(const std::string& destination, bool dryRun);
Text oldCopyLeft(const std::string& why);
}  // namespace app

// The status hook step, Claude Code's settings and Codex's table.
namespace hooks {
Text brokenPackage();
Text writingHooksFailed(const std::string& why);
Text writingSettingsFailed(const std::string& why);
Text settingsWired(bool dryRun);
// A configuration file that could not be read, backed up under `backup` and made anew.
Text rebuiltConfig(const std::string& name, const std::string& backup);
Text noCodex();
Text codexBrokenPackage();
Text writingCodexHooksFailed(const std::string& why);
Text writingCodexTableFailed();
Text codexWired(bool dryRun);
// Another agent's hook file at `file` (in tilde form), for the agent called `agent`.
Text agentWired(const std::string& agent, const std::string& file, bool dryRun);
Text writingAgentFailed(const std::string& agent, const std::string& file, const std::string& why);
Text agentConfigNotJson(const std::string& agent, const std::string& file);
// After an install: a new session of one of the agents wired (by name) shows on the radar.
Text restartSession(const std::vector<std::string>& agents);
}  // namespace hooks

// The editor extension step.
namespace extensions {
Text brokenPackage();
Text noEditor();
Text installedInto(const Text& editors, bool dryRun);
Text failedFor(const Text& editors, const Text& reasons);
Text alsoFailedFor(const Text& editors, const Text& reasons);
// Why an editor's index at `index` is left as it was.
Text indexNotAList(const std::string& index);
Text indexNumberWouldChange(const std::string& index);
}  // namespace extensions

// What an uninstall reports, item by item and as a whole.
namespace uninstall {
Text appItem();
Text hookFilesItem();
Text settingsItem();
Text codexItem();
// The wiring of an agent past Claude Code and Codex, by its name.
Text agentItem(const std::string& agent);
Text extensionItem();
// An item that was found but stays, and why: "App (<why>)".
Text notRemovedItem(const Text& item, const Text& why);
Text done();
Text incomplete();
Text notRemoved(const std::vector<Text>& items);
Text nothingInstalled();
Text removed(const std::vector<Text>& items);
}  // namespace uninstall

// What `status` tells of each item it looks at.
namespace status {
Text appMissing(const std::string& where);
Text appCurrent(const std::string& version, const std::string& where);
Text appOtherVersion(const std::string& version, const std::string& where,
                     const std::string& carried);
Text appDiffers(const std::string& version, const std::string& where);
Text menuItem();
Text menu(bool entry, bool icons);
Text notFound();
// An agent that is there: its hook table, its scripts and the newest record of its sessions.
Text agent(bool wired, bool scriptsCurrent, const std::optional<std::string>& lastRecord);
Text extension(const std::optional<std::string>& version, bool listed, bool current);
Text recordItem();
Text record(bool record, bool originals);
// The last line: everything is in place, or what to do.
Text summary(bool complete);
}  // namespace status

// Why a run did not start: another installer kept the lock.
namespace lock {
Text stoppedWaiting();
Text gaveUpWaiting();
Text notALockFile();
Text cannotLock(const std::string& why);
}  // namespace lock

// Said after a step's own words when what the installer keeps for the uninstall could not be
// kept: the original bytes of a config file the step rewrote, or the install record.
namespace bookkeeping {
Text originalSetAside(const std::string& name, const std::string& backup);
Text originalNotKept(const std::string& name, const std::string& why);
Text recordNotKept(const std::string& why);
}  // namespace bookkeeping

// The headless run's report and the entry's refusals.
namespace run {
// A line the installer writes of itself: "morlune-installer: <message>".
Text line(const Text& message);
Text waiting();
// A dry run's lines under a step: a file it would change, a backup it would make, an action.
Text wouldChange(const std::string& path);
Text wouldBackUpAs(const std::string& path);
Text wouldDo(const std::string& action);
// The end of a dry run: whether it would have changed anything.
Text dryRunChangedNothing(bool wouldChange);
// A step of a rerun that found everything in place, and the run's last line when no step changed
// anything.
Text upToDate();
Text nothingChanged();
Text unknownArgument(const std::string& argument);
// A variable's `value` that is none of the two it takes.
Text mustBeOneOf(const std::string& variable, const std::string& first, const std::string& second,
                 const std::string& value);
// Two things asked of one run that cannot both hold: two verbs, or an argument and a variable.
Text contradiction(const std::string& first, const std::string& second);
// A flag that only a run without a window takes.
Text needsVerb(const std::string& flag);
Text dryRunHasNoWindow();
Text usage();
Text userNumber(unsigned number);
// Why root refuses a tree of another user: the user's login name, or their number.
Text foreignHome(const std::string& home, const Text& owner);
Text foreignFolder(const std::string& folder, const Text& owner);
// A folder of root's (`owner`) that other users may write into without the sticky bit.
Text sharedFolder(const std::string& folder, const Text& owner);
Text headlessHint();
Text noDisplay();
Text bundleNotFound();
Text cannotLoadWindow(const Text& problem);
}  // namespace run

}  // namespace morlune::texts
