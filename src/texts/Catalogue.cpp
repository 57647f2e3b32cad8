/*
 * Picks catalogue sentences and fills their placeholders, so callers hand over paths, reasons and
 * flags and get back a Text with the wording in each language. The functions keep no state and
 * need no order of calls. Small results feed larger ones: single items go into the uninstall
 * lists, partial findings into one status line, and several refusals pass through run::line for
 * their prefix. Some sentences bring their own leading separator or closing line break, so a
 * caller joins or prints them as they come. Keys are checked while compiling, so a key renamed in
 * the table must be renamed here too.
 */
#include "texts/Catalogue.h"

#include "texts/Sentences.h"

namespace morlune::texts {

namespace {

// Said or foretold: what a step did, or in a dry run what it would do.
const Sentence& toldAs(bool dryRun, const Sentence& did, const Sentence& would) {
    // Both sentences are entries of the static table, so the returned reference stays valid after
    // the call. With dryRun true, "Would install to {destination}" is taken instead of "Installed
    // to {destination}".
    return dryRun ? would : did;
}

Text joinedNames(const std::vector<Text>& items) {
    // The separator is a Text too, so each language joins with its own: "A、B" in Chinese, "A, B"
    // in English.
    return joined(items, told(sentence("names.between")));
}

// "A", "A or B", "A, B or C".
Text alternatives(const std::vector<std::string>& names) {
    // Guards the split below: an empty list has no last name to take off, and a single name has
    // nothing to stand on the other side of "or". The parameter hides the function of the same
    // name, hence texts::names.
    if (names.size() < 2) return texts::names(names);
    // All names but the last form an ordinary list, and the last is set apart. {"A", "B", "C"}
    // gives "A, B" and "C", so "A, B or C"; {"A", "B"} gives "A or B".
    return told(
        sentence("names.orLast"),
        {{"names", texts::names({names.begin(), names.end() - 1})}, {"last", names.back()}});
}

}  // namespace

Text names(const std::vector<std::string>& names) {
    std::vector<Text> items;
    // The names themselves read the same in each language; only what stands between them is
    // translated.
    for (const auto& name : names) items.push_back(Text::verbatim(name));
    return joinedNames(items);
}

Text partsSeparator() {
    return told(sentence("parts.between"));
}

namespace steps {
Text appTitle() {
    // Needs no catalogue entry, as the words are the same in each language.
    return Text::verbatim("Morlune App");
}
Text hooksTitle() {
    return told(sentence("steps.hooksTitle"));
}
Text extensionsTitle() {
    return told(sentence("steps.extensionsTitle"));
}
}  // namespace steps

namespace app {
Text brokenPackage() {
    return told(sentence("app.brokenPackage"));
}
Text copyFailed(const std::string& why) {
    // The reason goes in as given, so its wording is the same in the Chinese and the English text.
    return told(sentence("app.copyFailed"), {{"why", why}});
}
Text installedTo(const std::string& destination, bool dryRun) {
    // One list of values serves whichever sentence was chosen, so the two of a pair must keep the
    // same placeholders.
    return told(toldAs(dryRun, sentence("app.installedTo"), sentence("app.wouldInstallTo")),
                {{"destination", destination}});
}
Text oldCopyLeft(const std::string& why) {
    // Opens with its own "; ", so it is appended straight after another detail, such as
    // installedTo's, with no separator added.
    return told(sentence("app.oldCopyLeft"), {{"why", why}});
}
}  // namespace app

namespace hooks {
Text brokenPackage() {
    return told(sentence("hooks.brokenPackage"));
}
Text writingHooksFailed(const std::string& why) {
    return told(sentence("hooks.writingHooksFailed"), {{"why", why}});
}
Text writingSettingsFailed(const std::string& why) {
    return told(sentence("hooks.writingSettingsFailed"), {{"why", why}});
}
Text settingsWired(bool dryRun) {
    return told(
        toldAs(dryRun, sentence("hooks.settingsWired"), sentence("hooks.settingsWouldWire")));
}
Text rebuiltConfig(const std::string& name, const std::string& backup) {
    return told(sentence("hooks.rebuiltConfig"), {{"name", name}, {"backup", backup}});
}
Text noCodex() {
    return told(sentence("hooks.noCodex"));
}
Text codexBrokenPackage() {
    return told(sentence("hooks.codexBrokenPackage"));
}
Text writingCodexHooksFailed(const std::string& why) {
    return told(sentence("hooks.writingCodexHooksFailed"), {{"why", why}});
}
Text writingCodexTableFailed() {
    // Takes no reason, unlike the other write failures here: its sentence has no {why}, and both
    // languages would need one first.
    return told(sentence("hooks.writingCodexTableFailed"));
}
Text codexWired(bool dryRun) {
    return told(toldAs(dryRun, sentence("hooks.codexWired"), sentence("hooks.codexWouldWire")));
}
Text agentWired(const std::string& agent, const std::string& file, bool dryRun) {
    return told(toldAs(dryRun, sentence("hooks.agentWired"), sentence("hooks.agentWouldWire")),
                {{"agent", agent}, {"file", file}});
}
Text writingAgentFailed(const std::string& agent, const std::string& file, const std::string& why) {
    // Values are matched to placeholders by name, not by position: the sentence starts with {file}
    // although the agent is listed first here.
    return told(sentence("hooks.writingAgentFailed"),
                {{"agent", agent}, {"file", file}, {"why", why}});
}
Text agentConfigNotJson(const std::string& agent, const std::string& file) {
    return told(sentence("hooks.agentConfigNotJson"), {{"agent", agent}, {"file", file}});
}
Text restartSession(const std::vector<std::string>& agents) {
    // Without names the sentence below would have a gap where the agents go, so an empty list gets
    // wording that names none. {"Codex", "Gemini CLI"} gives "Restart a Codex or Gemini CLI
    // session to see it light up".
    if (agents.empty()) return told(sentence("hooks.restartSession"));
    return told(sentence("hooks.restartAgentSession"), {{"agents", alternatives(agents)}});
}
}  // namespace hooks

namespace extensions {
Text brokenPackage() {
    return told(sentence("extensions.brokenPackage"));
}
Text noEditor() {
    return told(sentence("extensions.noEditor"));
}
Text installedInto(const Text& editors, bool dryRun) {
    return told(toldAs(dryRun, sentence("extensions.installedInto"),
                       sentence("extensions.wouldInstallInto")),
                {{"editors", editors}});
}
Text failedFor(const Text& editors, const Text& reasons) {
    return told(sentence("extensions.failedFor"), {{"editors", editors}, {"reasons", reasons}});
}
Text alsoFailedFor(const Text& editors, const Text& reasons) {
    // Continues a detail already begun, as its sentence starts with "; "; failedFor is the form
    // that stands on its own.
    return told(sentence("extensions.alsoFailedFor"), {{"editors", editors}, {"reasons", reasons}});
}
Text indexNotAList(const std::string& index) {
    return told(sentence("extensions.indexNotAList"), {{"index", index}});
}
Text indexNumberWouldChange(const std::string& index) {
    return told(sentence("extensions.indexNumberWouldChange"), {{"index", index}});
}
}  // namespace extensions

namespace uninstall {
Text appItem() {
    return Text::verbatim("App");
}
Text hookFilesItem() {
    return told(sentence("uninstall.hookFilesItem"));
}
Text settingsItem() {
    return told(sentence("uninstall.settingsItem"));
}
Text codexItem() {
    return told(sentence("uninstall.codexItem"));
}
Text agentItem(const std::string& agent) {
    return told(sentence("uninstall.agentItem"), {{"agent", agent}});
}
Text extensionItem() {
    return told(sentence("uninstall.extensionItem"));
}
Text notRemovedItem(const Text& item, const Text& why) {
    return told(sentence("uninstall.notRemovedItem"), {{"item", item}, {"why", why}});
}
Text done() {
    return told(sentence("uninstall.done"));
}
Text incomplete() {
    return told(sentence("uninstall.incomplete"));
}
// Each item that stays carries its reason, which may hold commas of its own.
Text notRemoved(const std::vector<Text>& items) {
    // With commas between items, a reason's own comma would look like the start of the next item.
    // Semicolons keep them apart: "Not removed: App (busy, locked); Codex wiring (denied)".
    return told(sentence("uninstall.notRemoved"), {{"items", joined(items, partsSeparator())}});
}
Text nothingInstalled() {
    return told(sentence("uninstall.nothingInstalled"));
}
Text removed(const std::vector<Text>& items) {
    // Plain list separators are enough here, as these items are expected to be bare names without
    // reasons.
    return told(sentence("uninstall.removed"), {{"items", joinedNames(items)}});
}
}  // namespace uninstall

namespace status {
Text appMissing(const std::string& where) {
    return told(sentence("status.appMissing"), {{"where", where}});
}
Text appCurrent(const std::string& version, const std::string& where) {
    return told(sentence("status.appCurrent"), {{"version", version}, {"where", where}});
}
Text appOtherVersion(const std::string& version, const std::string& where,
                     const std::string& carried) {
    return told(sentence("status.appOtherVersion"),
                {{"version", version}, {"where", where}, {"carried", carried}});
}
Text appDiffers(const std::string& version, const std::string& where) {
    return told(sentence("status.appDiffers"), {{"version", version}, {"where", where}});
}
Text menuItem() {
    return told(sentence("status.menuItem"));
}
Text menu(bool entry, bool icons) {
    // Without a menu entry the state of the icons says nothing, so `icons` is ignored.
    if (!entry) return told(sentence("status.notInMenu"));
    return told(icons ? sentence("status.inMenu") : sentence("status.inMenuWithoutIcon"));
}
Text notFound() {
    return told(sentence("status.notFound"));
}
Text agent(bool wired, bool scriptsCurrent, const std::optional<std::string>& lastRecord) {
    // Each of the three findings is put into words first and then placed in one frame. Wired,
    // scripts not current and no record give "hook wired, scripts missing or changed; no record
    // yet".
    return told(
        sentence("status.agent"),
        {{"hook", told(wired ? sentence("status.hookWired") : sentence("status.hookNotWired"))},
         {"scripts", told(scriptsCurrent ? sentence("status.scriptsCurrent")
                                         : sentence("status.scriptsAmiss"))},
         {"record", lastRecord ? told(sentence("status.lastRecord"), {{"when", *lastRecord}})
                               : told(sentence("status.noRecordYet"))}});
}
Text extension(const std::optional<std::string>& version, bool listed, bool current) {
    // Has to come first: the lines below read *version, which is only valid when there is one.
    if (!version) return told(sentence("status.extensionMissing"));
    // The first problem found is the one told. An extension "1.2" that is neither listed nor
    // current is reported as not listed, and the difference from the installer's copy stays
    // unsaid.
    if (!listed) return told(sentence("status.extensionNotListed"), {{"version", *version}});
    if (!current) return told(sentence("status.extensionNotCurrent"), {{"version", *version}});
    return told(sentence("status.extensionListed"), {{"version", *version}});
}
Text recordItem() {
    return told(sentence("status.recordItem"));
}
Text record(bool record, bool originals) {
    // The two flags are independent, so all four combinations can appear. A missing record with
    // originals present gives "missing: an uninstall would find less to take away; originals of
    // your config files kept".
    return told(sentence("status.record"),
                {{"record",
                  told(record ? sentence("status.recordKept") : sentence("status.recordMissing"))},
                 {"originals", told(originals ? sentence("status.originalsKept")
                                              : sentence("status.noOriginals"))}});
}
Text summary(bool complete) {
    // Both sentences end in a line break, so a printer that adds one would leave an empty line.
    return told(complete ? sentence("status.complete") : sentence("status.incomplete"));
}
}  // namespace status

namespace lock {
Text stoppedWaiting() {
    return told(sentence("lock.stoppedWaiting"));
}
Text gaveUpWaiting() {
    // The 60 seconds are written into the sentence and not passed in, so a change to the length of
    // the wait must be made in the wording as well.
    return told(sentence("lock.gaveUpWaiting"));
}
Text notALockFile() {
    return told(sentence("lock.notALockFile"));
}
Text cannotLock(const std::string& why) {
    return told(sentence("lock.cannotLock"), {{"why", why}});
}
}  // namespace lock

namespace bookkeeping {
Text originalSetAside(const std::string& name, const std::string& backup) {
    // Like the other two here, starts with "; " and is appended to a step's own detail. This one
    // says that a copy exists under `backup`; originalNotKept says that there is none.
    return told(sentence("bookkeeping.originalSetAside"), {{"name", name}, {"backup", backup}});
}
Text originalNotKept(const std::string& name, const std::string& why) {
    return told(sentence("bookkeeping.originalNotKept"), {{"name", name}, {"why", why}});
}
Text recordNotKept(const std::string& why) {
    return told(sentence("bookkeeping.recordNotKept"), {{"why", why}});
}
}  // namespace bookkeeping

namespace run {
Text line(const Text& message) {
    return told(sentence("run.line"), {{"message", message}});
}
Text waiting() {
    return line(told(sentence("run.waiting")));
}
Text wouldChange(const std::string& path) {
    return told(sentence("run.wouldChange"), {{"path", path}});
}
Text wouldBackUpAs(const std::string& path) {
    return told(sentence("run.wouldBackUpAs"), {{"path", path}});
}
Text wouldDo(const std::string& action) {
    // The action follows "would" directly in English, so it has to be a bare verb phrase, and it
    // appears unchanged in the Chinese line too.
    return told(sentence("run.wouldDo"), {{"action", action}});
}
Text dryRunChangedNothing(bool wouldChange) {
    // Both sentences carry their own closing line break, as nothingChanged does; upToDate has
    // none.
    return told(wouldChange ? sentence("run.dryRunChangedNothing")
                            : sentence("run.dryRunNothingToChange"));
}
Text upToDate() {
    return told(sentence("run.upToDate"));
}
Text nothingChanged() {
    return told(sentence("run.nothingChanged"));
}
Text unknownArgument(const std::string& argument) {
    // Not passed through line(): this sentence already begins with the installer's name, and the
    // prefix would appear twice.
    return told(sentence("run.unknownArgument"), {{"argument", argument}});
}
Text mustBeOneOf(const std::string& variable, const std::string& first, const std::string& second,
                 const std::string& value) {
    // For a variable that takes "0" or "1" and holds "yes", the message ends: must be "0" or "1",
    // not "yes"; nothing was done. That ending is true only before the run has changed anything.
    return line(
        told(sentence("run.mustBeOneOf"),
             {{"variable", variable}, {"first", first}, {"second", second}, {"value", value}}));
}
Text contradiction(const std::string& first, const std::string& second) {
    return line(told(sentence("run.contradiction"), {{"first", first}, {"second", second}}));
}
Text needsVerb(const std::string& flag) {
    return line(told(sentence("run.needsVerb"), {{"flag", flag}}));
}
Text dryRunHasNoWindow() {
    return line(told(sentence("run.dryRunHasNoWindow")));
}
Text usage() {
    return told(sentence("run.usage"));
}
Text userNumber(unsigned number) {
    // A Text and not a plain string, because the label is translated: 1000 becomes "uid 1000" or
    // "编号 1000". It can serve as the `owner` of the refusals below.
    return told(sentence("run.userNumber"), {{"number", std::to_string(number)}});
}
Text foreignHome(const std::string& home, const Text& owner) {
    // The sentence names the owner three times in each language, and the one value fills them all.
    return line(told(sentence("run.foreignHome"), {{"home", home}, {"owner", owner}}));
}
Text foreignFolder(const std::string& folder, const Text& owner) {
    return line(told(sentence("run.foreignFolder"), {{"folder", folder}, {"owner", owner}}));
}
Text sharedFolder(const std::string& folder, const Text& owner) {
    return line(told(sentence("run.sharedFolder"), {{"folder", folder}, {"owner", owner}}));
}
Text headlessHint() {
    return told(sentence("run.headlessHint"));
}
Text noDisplay() {
    // The hint is a whole sentence of its own, placed after the full stop; cannotLoadWindow shares
    // it, so the advice is worded once.
    return line(told(sentence("run.noDisplay"), {{"hint", headlessHint()}}));
}
Text bundleNotFound() {
    // Bare words without the installer's prefix, unlike the refusals that go through line().
    return told(sentence("run.bundleNotFound"));
}
Text cannotLoadWindow(const Text& problem) {
    return line(
        told(sentence("run.cannotLoadWindow"), {{"problem", problem}, {"hint", headlessHint()}}));
}
}  // namespace run

}  // namespace morlune::texts
