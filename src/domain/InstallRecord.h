#pragma once

#include <algorithm>
#include <optional>
#include <set>

#include "domain/InstallPaths.h"
#include "platform/Files.h"

namespace morlune {

// What installs created in the home folder that was not there before them: files and folders,
// whatever step made them. Kept between runs in ~/.claude/.morlune-install-record.json, so
// that the uninstall takes away what the install added, and only that, and leaves every folder
// and file that the user had, even an empty one. A reinstall adds to the record: what the first
// install created stays created.
class InstallRecord {
  public:
    static fs::path location(const InstallPaths& paths);

    // The record of earlier installs; none when there is none (no install, or one by a build
    // that kept no record) or it cannot be read. Entries that would lie outside the home
    // folder are never taken from the file.
    static std::optional<InstallRecord> load(Files& files, const InstallPaths& paths);

    // True when an install created what is at `path`.
    bool holds(const fs::path& path) const { return created_.contains(path); }
    void add(const std::set<fs::path>& created) { created_.insert(created.begin(), created.end()); }
    bool holdsAll(const std::set<fs::path>& paths) const {
        return std::includes(created_.begin(), created_.end(), paths.begin(), paths.end());
    }

    // The folders outside those every run sweeps where an install or uninstall wrote a file
    // beside its place (through a link at its name): where a kill mid-write leaves a temporary
    // file, which the next run sweeps.
    const std::set<fs::path>& writtenIn() const { return writtenIn_; }
    // Adds `folder` to them; false when it was there already.
    bool addWrittenIn(const fs::path& folder) { return writtenIn_.insert(folder).second; }

    // Writes the record, without the entries that are gone by now. Done again after an uninstall
    // that left something, so that the next one still knows.
    Status save(Files& files, const InstallPaths& paths);
    // Writes the record as it stands, entries not there yet included: what an install is about
    // to create is on disk before it is created.
    Status saveAhead(Files& files, const InstallPaths& paths) const;

    // Once the steps have taken out what is theirs: removes, deepest first, everything an install
    // created that now holds nothing (an empty folder, a config document that is {} or []),
    // then the record itself, last, so that an uninstall killed on the way leaves the next one a
    // record of what is still there; then the folders that held only the record. What holds
    // anything else stays. Best effort.
    void sweep(Files& files, const InstallPaths& paths) const;

  private:
    std::set<fs::path> created_;
    std::set<fs::path> writtenIn_;
};

}  // namespace morlune
