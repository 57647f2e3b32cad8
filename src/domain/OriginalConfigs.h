#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "domain/InstallPaths.h"
#include "platform/Files.h"

namespace morlune {

// What a config file of the user's held: its bytes, or none when it was not there or could not
// be read.
using ConfigContents = std::map<fs::path, std::optional<std::string>>;

// The user's config files (settings.json, hooks.json, the editors' extensions.json) as they were
// before an install first rewrote them, each with what the install wrote last. The install's
// rewrite formats a file its own way (sorted keys, two spaces); the uninstall's unwiring gives
// back the same JSON, and with these it gives back the very bytes: when the file still holds what
// the install wrote, and the unwired file is the same JSON as the original, the original's bytes
// go back in. When the user or an agent changed the file since, it stays as the unwiring leaves
// it. Kept in ~/.claude/.morlune-originals.json, readable by the user only, as it holds their
// settings; gone once nothing is left to give back.
class OriginalConfigs {
  public:
    static fs::path location(const InstallPaths& paths);
    // What the config files `configs` hold now.
    static ConfigContents read(Files& files, const std::vector<fs::path>& configs);

    // What earlier installs kept of `configs`, the config files a run rewrites; nothing when
    // there is no such file or it cannot be read.
    static OriginalConfigs load(Files& files, const InstallPaths& paths,
                                const std::vector<fs::path>& configs);

    // Before an install that found the files as `before`: keeps the bytes of each file that has
    // none kept yet and was not `madeByInstall`, so that an install killed after rewriting it
    // still has them. True when it kept any, and so needs saving.
    bool keepAhead(const ConfigContents& before,
                   const std::function<bool(const fs::path&)>& madeByInstall);
    // After an install that found the files as `before` and left them as `after`: keeps the first
    // original of each file it rewrote, and what it wrote.
    void noteInstall(const ConfigContents& before, const ConfigContents& after);
    // Before an uninstall that found the files as `before`: marks to be given back those that
    // still hold what the install wrote, and forgets the others, so that an uninstall killed
    // after unwiring a file still gives it back. True when anything changed, and so needs saving.
    bool markForRestore(const ConfigContents& before);
    // After the uninstall has unwired the files: gives each marked one its original bytes back
    // where that changes nothing but the formatting, as said above, or nothing but structures
    // the install filled and the unwiring emptied: two documents alike once `tidied` are taken
    // as the same. An original of no bytes at all is the empty document an agent reads in it.
    void restore(Files& files, const std::function<nlohmann::json(nlohmann::json)>& tidied);

    // Writes what is kept, or removes the file when nothing is. Fails, touching nothing, where
    // something other than a regular file holds its name (see BookkeepingFile.h).
    Status save(Files& files, const InstallPaths& paths) const;
    // Each config file with the original bytes still kept for it.
    std::map<fs::path, std::string> originals() const;

  private:
    struct Kept {
        std::string original;
        std::string written;
        // To be given back whatever the file holds now, as long as it is the same JSON: kept
        // ahead of an install that has not said yet what it wrote (it may have been killed with
        // the file half way between), or marked by an uninstall before it unwired the file.
        bool pending = false;
    };
    std::map<fs::path, Kept> kept_;
};

}  // namespace morlune
