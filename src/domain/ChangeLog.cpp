/*
 * Passes changes on to the target system and notes them for the report and the install record. A
 * call that may create something first asks missing() which items are absent, which also tells
 * beforeCreating_, then acts, and note() checks which of those items now exist. Two separate
 * accounts result: changes_, emptied by take(), and created_, kept until clear(). A run can
 * therefore take the changes step by step without losing the list of creations.
 */
#include "domain/ChangeLog.h"

#include <algorithm>
#include <utility>

#include "domain/Bundle.h"
#include "domain/StagedReplacement.h"
#include "platform/IsBelow.h"

namespace morlune {

namespace {

// The app a program belongs to, as the report names it; the program itself outside a bundle.
fs::path appOf(const fs::path& program) {
    return bundleOfProgram(program).value_or(program);
}

// Keeps the order of first occurrence, which a sorted set would lose; the search is linear.
template <typename T>
void addOnce(std::vector<T>& list, const T& item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

// The path a user knows for a change at `path`: what is made under a staged name, or put aside
// under a retired one, and everything inside it, stands for the item it replaces.
fs::path knownAs(const fs::path& path) {
    fs::path known;
    for (const auto& part : path) {
        // Returns at the first swapped name and drops the rest of the path: if S is a staged name
        // for "X.app", "/A/S/Contents/x" becomes "/A/X.app". However many files are written inside
        // the staged copy, the report shows one path.
        if (const auto item = StagedReplacement::swappedItemOf(part.string())) return known / *item;
        known /= part;
    }
    return known;
}

}  // namespace

void Changes::add(const Changes& more) {
    for (const auto& path : more.paths) addOnce(paths, path);
    for (const auto& path : more.backups) addOnce(backups, path);
    for (const auto& action : more.actions) addOnce(actions, action);
}

Changes ChangeLog::take() {
    return std::exchange(changes_, Changes{});
}

std::vector<fs::path> ChangeLog::absentBelowRoot(const fs::path& path) {
    std::vector<fs::path> absent;
    const fs::path normal = path.lexically_normal();
    // The first matching root wins, so a path below both the home and a later root is counted from
    // the home.
    const auto root = std::find_if(roots_.begin(), roots_.end(),
                                   [&normal](const fs::path& r) { return isBelow(normal, r); });
    if (root == roots_.end()) return absent;
    // Building the item from the root makes the climb through parent_path() arrive at exactly
    // *root, where it ends. It also ends at the first item that exists: with root /h and /h/a
    // present, /h/a/b/c gives /h/a/b/c, then /h/a/b.
    for (fs::path item = *root / normal.lexically_relative(*root); item != *root && !exists(item);
         item = item.parent_path())
        absent.push_back(item);
    // A base folder outside the home is the run's to make where it is missing, and so its own.
    if (root != roots_.begin() && !exists(*root)) absent.push_back(*root);
    return absent;
}

std::vector<fs::path> ChangeLog::missing(const fs::path& path, Creates creates) {
    const std::vector<fs::path> absent = absentBelowRoot(path);
    if (beforeCreating_) {
        // False only when a file put in place by name is itself absent; it is then the front of
        // the list and is left out of what is told. For /h/a/x with /h/a missing, /h/a alone is
        // told, yet both are returned so that note() can record both. Testing for empty first
        // keeps front() off an empty list.
        const bool itself = creates == Creates::folderOrDocument || absent.empty() ||
                            absent.front() != path.lexically_normal();
        const std::vector<fs::path> told(absent.begin() + (itself ? 0 : 1), absent.end());
        if (!told.empty()) beforeCreating_(told);
    }
    return absent;
}

// Goes to absentBelowRoot directly, since missing() would tell beforeCreating_ once for each path.
// Folders shared by several paths are told once.
void ChangeLog::expect(const std::vector<fs::path>& paths) {
    std::vector<fs::path> told;
    for (const auto& path : paths)
        for (const auto& item : absentBelowRoot(path)) addOnce(told, item);
    if (beforeCreating_ && !told.empty()) beforeCreating_(told);
}

// Candidates are checked on disk whatever the outcome, so folders made by a call that then failed
// are still recorded; `changed` counts on success alone. created_ takes the real path, which an
// uninstall needs, while the report gets the name the user knows.
Status ChangeLog::note(Status outcome, const std::vector<fs::path>& candidates,
                       const std::vector<fs::path>& changed) {
    // Parents before children, as they came into being.
    for (auto item = candidates.rbegin(); item != candidates.rend(); ++item)
        if (exists(*item)) {
            created_.insert(*item);
            addOnce(changes_.paths, knownAs(*item));
        }
    if (outcome.ok())
        for (const auto& path : changed) addOnce(changes_.paths, knownAs(path));
    return outcome;
}

Status ChangeLog::makeFolder(const fs::path& path) {
    // What is missing has to be asked before the call, because afterwards the folder exists and
    // would no longer look new.
    const auto candidates = missing(path, Creates::folderOrDocument);
    // An existing folder is no change; one made anywhere is, inside the root or not.
    const bool absent = !exists(path);
    return note(target().makeFolder(path), candidates,
                absent ? std::vector{path} : std::vector<fs::path>{});
}

Status ChangeLog::copy(const fs::path& from, const fs::path& to) {
    const auto candidates = missing(to, Creates::fileByName);
    return note(target().copy(from, to), candidates, {to});
}

Status ChangeLog::move(const fs::path& from, const fs::path& to) {
    const auto candidates = missing(to, Creates::fileByName);
    return note(target().move(from, to), candidates, {from, to});
}

Status ChangeLog::exchange(const fs::path& first, const fs::path& second) {
    return note(target().exchange(first, second), {}, {first, second});
}

// Takes nothing out of created_, which may thus name items that are gone again.
Status ChangeLog::remove(const fs::path& path, const fs::path& within) {
    return note(target().remove(path, within), {}, {path});
}

Status ChangeLog::setMode(const fs::path& path, fs::perms mode) {
    return note(target().setMode(path, mode), {}, {path});
}

void ChangeLog::writingBeside(const fs::path& file) {
    if (beforeWritingIn_) beforeWritingIn_(file.parent_path());
}

Status ChangeLog::writeFileAtomically(const fs::path& path, const std::string& bytes) {
    // Names the folder the write really lands in, while the change below is noted under the path
    // that was asked for.
    writingBeside(writtenThrough(path));
    const auto candidates = missing(path, Creates::folderOrDocument);
    return note(target().writeFileAtomically(path, bytes), candidates, {path});
}

Status ChangeLog::replaceFiles(const std::vector<FileToPlace>& files) {
    // The items each file would create, in the order they would come into being.
    std::vector<fs::path> created, changed;
    for (const auto& file : files) {
        const auto absent = missing(file.path, Creates::fileByName);
        // missing() answers nearest first, so this turns parents to the front; the call below
        // reverses the whole list again because note() walks it backwards. Two files x and y in a
        // new folder d collect as d, d/x, d/y and are passed as d/y, d/x, d.
        for (auto item = absent.rbegin(); item != absent.rend(); ++item) addOnce(created, *item);
        changed.push_back(file.path);
        writingBeside(file.path);
    }
    return note(target().replaceFiles(files), {created.rbegin(), created.rend()}, changed);
}

Status ChangeLog::writeNewFile(const fs::path& path, const std::string& bytes) {
    writingBeside(path);
    Status written = target().writeNewFile(path, bytes);
    if (written.ok()) addOnce(changes_.backups, path);
    return written;
}

void ChangeLog::removeAttribute(const fs::path& path, const std::string& name) {
    target().removeAttribute(path, name);
    addOnce(changes_.paths, knownAs(path));
}

ToolRun ChangeLog::runTool(const fs::path& tool, const std::vector<std::string>& arguments) {
    ToolRun run = target().runTool(tool, arguments);
    if (run.started) {
        std::string action = "run " + tool.string();
        for (const auto& argument : arguments) action += " " + argument;
        addOnce(changes_.actions, action);
    }
    return run;
}

void ChangeLog::terminate(const RunningProgram& process) {
    target().terminate(process);
    addOnce(changes_.actions, "quit " + appOf(process.executable).string());
}

// Logs the same words as terminate, so an app first asked to quit and then forced appears once.
void ChangeLog::forceTerminate(const RunningProgram& process) {
    target().forceTerminate(process);
    addOnce(changes_.actions, "quit " + appOf(process.executable).string());
}

Status ChangeLog::launch(const fs::path& program, const Environment& overrides) {
    Status launched = target().launch(program, overrides);
    if (launched.ok()) addOnce(changes_.actions, "launch " + appOf(program).string());
    return launched;
}

}  // namespace morlune
