/*
 * Keeps the exact text of config files from before an install, so an uninstall can give back the
 * user's own formatting. For an install, noteInstall() compares snapshots of the files from before
 * and after it; for an uninstall, restore() needs the snapshot from before the unwiring and runs
 * after it. load() and save() carry the pairs of original and written text between runs in one
 * JSON file.
 */
#include "engine/OriginalConfigs.h"

#include <algorithm>

#include "engine/Json.h"

namespace morlune {

fs::path OriginalConfigs::location(const InstallPaths& paths) {
    return paths.claudeDir() / ".morlune-originals.json";
}

ConfigContents OriginalConfigs::read(System& system, const std::vector<fs::path>& files) {
    ConfigContents contents;
    for (const auto& file : files) {
        auto bytes = system.readFile(file);
        // An unreadable file is recorded as none rather than left out, so each requested file has
        // an entry.
        contents[file] = bytes.ok() ? std::optional(std::move(bytes.value())) : std::nullopt;
    }
    return contents;
}

OriginalConfigs OriginalConfigs::load(System& system, const InstallPaths& paths,
                                      const std::vector<fs::path>& files) {
    OriginalConfigs originals;
    const auto bytes = system.readFile(location(paths));
    if (!bytes.ok()) return originals;
    const auto document = parseJson(bytes.value());
    if (!document || !document->is_object()) return originals;
    for (const auto& [relative, kept] : document->items()) {
        const fs::path file = paths.home / relative;
        // Only the files a run rewrites: the names in this file steer nothing else.
        if (std::find(files.begin(), files.end(), file) == files.end() || !kept.is_object())
            continue;
        const auto original = kept.find("original"), written = kept.find("written");
        if (original == kept.end() || !original->is_string() || written == kept.end() ||
            !written->is_string())
            continue;
        originals.kept_[file] = {original->get<std::string>(), written->get<std::string>()};
    }
    return originals;
}

void OriginalConfigs::noteInstall(const ConfigContents& before, const ConfigContents& after) {
    for (const auto& [file, was] : before) {
        const auto now = after.find(file);
        // A reinstall that changed nothing keeps the earlier pair.
        if (now == after.end() || now->second == was) continue;
        if (!was || !now->second) {
            // Made by the install (the record has it) or gone: there is no original to give back.
            kept_.erase(file);
            continue;
        }
        // After A became B, an install turning B into C keeps A as the original: {A, C}. If the
        // user edited B to X first, X no longer matches and the pair starts afresh as {X, Y}.
        const auto kept = kept_.find(file);
        if (kept != kept_.end() && kept->second.written == *was)
            kept->second.written = *now->second;
        else
            kept_[file] = {*was, *now->second};
    }
}

void OriginalConfigs::restore(System& system, const ConfigContents& before) {
    for (auto kept = kept_.begin(); kept != kept_.end();) {
        const auto& [file, contents] = *kept;
        const auto was = before.find(file);
        const bool untouchedSince = was != before.end() && was->second == contents.written;
        // The snapshot predates the unwiring, while this is the file as it stands afterwards.
        const auto now = system.readFile(file);
        if (untouchedSince && now.ok() && now.value() == contents.written) {
            // The unwiring could not rewrite it: the next uninstall still has it to give back.
            ++kept;
            continue;
        }
        if (untouchedSince && now.ok() && now.value() != contents.original) {
            const auto unwired = parseJson(now.value());
            const auto original = parseJson(contents.original);
            // Comparing parsed values ignores spacing and key order, so the original text returns
            // only when unwiring left the same data.
            if (unwired && original && *unwired == *original)
                (void)system.writeFileAtomically(file, contents.original);
        }
        kept = kept_.erase(kept);
    }
}

Status OriginalConfigs::save(System& system, const InstallPaths& paths) const {
    // With no pairs left, the file itself goes away.
    if (kept_.empty()) {
        if (!system.exists(location(paths))) return Status::success();
        return system.remove(location(paths), paths.home);
    }
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [file, kept] : kept_)
        document[file.lexically_relative(paths.home).string()] = {{"original", kept.original},
                                                                 {"written", kept.written}};
    const auto bytes = serialiseJson(document, 2);
    // Config text that is not UTF-8 cannot be written as JSON.
    if (!bytes) return Status::fromErrno(EILSEQ, location(paths).string());
    if (Status made = system.makeFolder(location(paths).parent_path()); !made.ok()) return made;
    // Owner-only access, because the file holds whole copies of the user's configs.
    return system.replaceFile(location(paths), *bytes + "\n",
                              fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace morlune
