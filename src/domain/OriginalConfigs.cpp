/*
 * Keeps the bytes of config files from before an install rewrote them and hands them back at
 * uninstall. An install run goes through keepAhead, then noteInstall; an uninstall through
 * markForRestore, then restore once the files are unwired. The steps share the map of kept
 * entries, where the pending flag separates a finished install's entry from one still to be given
 * back. load and save carry that map between runs, so a save after each changing step lets a
 * killed run be taken up again.
 */
#include "domain/OriginalConfigs.h"

#include <algorithm>

#include "domain/BookkeepingFile.h"
#include "domain/Json.h"
#include "domain/SameContent.h"

namespace morlune {

fs::path OriginalConfigs::location(const InstallPaths& paths) {
    return paths.claudeDir() / ".morlune-originals.json";
}

ConfigContents OriginalConfigs::read(Files& files, const std::vector<fs::path>& configs) {
    ConfigContents contents;
    for (const auto& file : configs) {
        auto bytes = files.readFile(file);
        // An unreadable file gets an entry with no value, so every config asked for has a key in
        // the result.
        contents[file] = bytes.ok() ? std::optional(std::move(bytes.value())) : std::nullopt;
    }
    return contents;
}

OriginalConfigs OriginalConfigs::load(Files& files, const InstallPaths& paths,
                                      const std::vector<fs::path>& configs) {
    OriginalConfigs originals;
    if (!files.isPlainFile(location(paths))) return originals;
    const auto bytes = files.readFile(location(paths));
    if (!bytes.ok()) return originals;
    const auto document = parseJson(bytes.value());
    if (!document || !document->is_object()) return originals;
    for (const auto& [relative, kept] : document->items()) {
        // The keys are relative to the home, as save writes them, so ".claude/settings.json"
        // becomes that path below the home. An absolute key would replace the home here, which the
        // check against `configs` catches.
        const fs::path file = paths.home / relative;
        // Only the files a run rewrites: the names in this file steer nothing else.
        if (std::find(configs.begin(), configs.end(), file) == configs.end() || !kept.is_object())
            continue;
        const auto original = kept.find("original"), written = kept.find("written");
        if (original == kept.end() || !original->is_string()) continue;
        // The file has no field for the flag: a missing "written" is what marks an entry as
        // pending, matching what save leaves out.
        const bool pending = written == kept.end() || !written->is_string();
        originals.kept_[file] = {original->get<std::string>(),
                                 pending ? std::string() : written->get<std::string>(), pending};
    }
    return originals;
}

bool OriginalConfigs::keepAhead(const ConfigContents& before,
                                const std::function<bool(const fs::path&)>& madeByInstall) {
    bool kept = false;
    for (const auto& [file, was] : before)
        if (was && !kept_.contains(file) && !madeByInstall(file)) {
            // The written text stays empty until noteInstall fills it in; pending tells this apart
            // from an install that really wrote an empty file.
            kept_[file] = {*was, {}, true};
            kept = true;
        }
    return kept;
}

void OriginalConfigs::noteInstall(const ConfigContents& before, const ConfigContents& after) {
    for (const auto& [file, was] : before) {
        const auto now = after.find(file);
        // With the file gone or unreadable after the install, there is nothing the original could
        // later be compared with.
        if (now == after.end() || !now->second) {
            kept_.erase(file);
            continue;
        }
        const auto kept = kept_.find(file);
        // An unbroken chain keeps the first original: kept A with written B, found as B and left
        // as C, becomes A with C. If the user had changed B to D and the install made E of it, the
        // next branch starts afresh with D and E.
        if (kept != kept_.end() && (kept->second.pending || kept->second.written == was))
            kept->second = {kept->second.original, *now->second, false};
        else if (was && was != now->second)
            kept_[file] = {*was, *now->second, false};
        else
            // Made by the install (the record has it), or left as it was.
            kept_.erase(file);
        // An install that ended on the original bytes leaves nothing to give back.
        if (const auto same = kept_.find(file);
            same != kept_.end() && same->second.original == same->second.written)
            kept_.erase(same);
    }
}

bool OriginalConfigs::markForRestore(const ConfigContents& before) {
    bool changed = false;
    for (auto kept = kept_.begin(); kept != kept_.end();) {
        const auto was = before.find(kept->first);
        // Already marked, by an install that never finished or an earlier uninstall. It stays
        // without a comparison, since its written text may be unknown.
        if (kept->second.pending) {
            ++kept;
        } else if (was != before.end() && was->second == kept->second.written) {
            // Has to happen before the unwiring, which changes the file so that it no longer
            // matches the written text.
            kept->second.pending = changed = true;
            ++kept;
        } else {
            // Changed since the install: the unwiring's result is what stays.
            kept = kept_.erase(kept);
            changed = true;
        }
    }
    return changed;
}

void OriginalConfigs::restore(Files& files,
                              const std::function<nlohmann::json(nlohmann::json)>& tidied) {
    for (auto kept = kept_.begin(); kept != kept_.end();) {
        const auto& [file, contents] = *kept;
        const auto now = files.readFile(file);
        bool giveBackLater = false;
        // Entries that are not pending, files that can't be read and files already holding the
        // original all fall through and are dropped below.
        if (contents.pending && now.ok() && now.value() != contents.original) {
            // Not unwired (it could not be rewritten): the next uninstall still has it to give.
            giveBackLater = now.value() == contents.written;
            const auto unwired = parseJson(now.value());
            // parseJson finds no value in empty bytes, so an empty original is compared as {}
            // instead.
            const auto original = contents.original.empty()
                                      ? std::optional(nlohmann::json::object())
                                      : parseJson(contents.original);
            // Plain equality is tried first; `tidied` is applied to both sides, so structures
            // already empty in the original don't count as a difference. A failed write keeps the
            // entry for another try.
            if (!giveBackLater && unwired && original &&
                (*unwired == *original || tidied(*unwired) == tidied(*original)))
                giveBackLater = !files.writeFileAtomically(file, contents.original).ok();
        }
        // `file` and `contents` refer into this entry, so erasing it has to be the last step of
        // the round.
        kept = giveBackLater ? std::next(kept) : kept_.erase(kept);
    }
}

std::map<fs::path, std::string> OriginalConfigs::originals() const {
    std::map<fs::path, std::string> originals;
    for (const auto& [file, kept] : kept_) originals[file] = kept.original;
    return originals;
}

Status OriginalConfigs::save(Files& files, const InstallPaths& paths) const {
    if (Status ours = bookkeepingFileAt(files, location(paths)); !ours.ok()) return ours;
    // Checked before the folder is made, so having nothing to keep never creates one.
    if (kept_.empty()) {
        if (!files.exists(location(paths))) return Status::success();
        return files.remove(location(paths), paths.home);
    }
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [file, kept] : kept_) {
        auto& entry = document[file.lexically_relative(paths.home).string()];
        entry["original"] = kept.original;
        if (!kept.pending) entry["written"] = kept.written;
    }
    const auto bytes = serialiseJson(document, 2);
    // JSON text must be UTF-8, so an original with other bytes makes the whole save fail, before
    // anything on disk is touched.
    if (!bytes) return Status::fromErrno(EILSEQ, location(paths).string());
    constexpr fs::perms privateFile = fs::perms::owner_read | fs::perms::owner_write;
    // The mode is part of the comparison: the right bytes under wider permissions are still
    // replaced, which brings the file back to owner only.
    if (holdsAlready(files, location(paths), *bytes + "\n", privateFile)) return Status::success();
    if (Status made = files.makeFolder(location(paths).parent_path()); !made.ok()) return made;
    return files.replaceFile(location(paths), *bytes + "\n", privateFile);
}

}  // namespace morlune
