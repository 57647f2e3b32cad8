#pragma once

#include <set>
#include <vector>

#include "engine/SystemWrapper.h"

namespace morlune {

// The machine as the install steps see it, noting every file and folder it creates below
// `root` that was not there before: what an install adds to the home folder, so that the
// uninstall can take exactly that away again and leave alone what the user had. Backups
// (writeNewFile) hold the user's data and are not noted.
class CreationLog final : public SystemWrapper {
  public:
    CreationLog(System& target, fs::path root) : SystemWrapper(target), root_(std::move(root)) {}

    // Everything created since the last clear(), by full path.
    const std::set<fs::path>& created() const { return created_; }
    void clear() { created_.clear(); }

    Status makeFolder(const fs::path& path) override;
    Status copy(const fs::path& from, const fs::path& to) override;
    Status move(const fs::path& from, const fs::path& to) override;
    Status writeFileAtomically(const fs::path& path, const std::string& bytes) override;
    Status replaceFile(const fs::path& path, const std::string& bytes, fs::perms mode) override;

  private:
    // `path` and those of its folders below the root that are missing now.
    std::vector<fs::path> missing(const fs::path& path);
    // Notes those of `candidates` that `outcome` brought into being.
    Status note(Status outcome, const std::vector<fs::path>& candidates);

    fs::path root_;
    std::set<fs::path> created_;
};

}  // namespace morlune
