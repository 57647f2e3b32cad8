#pragma once

#include <functional>
#include <set>
#include <vector>

#include "platform/PassingOn.h"

namespace morlune {

// What a part of a run changed on the machine: the paths it wrote, replaced, copied to, moved,
// removed or changed the mode of, the backups it made, and what it did to other processes
// ("quit <app>", "launch <app>", "run <tool> <arguments>"), each once, in the order first done.
struct Changes {
    std::vector<fs::path> paths;
    std::vector<fs::path> backups;
    std::vector<std::string> actions;

    bool any() const { return !paths.empty() || !backups.empty() || !actions.empty(); }
    // Adds those of `more` not here yet, in their order.
    void add(const Changes& more);
};

// The machine as the install steps see it, noting every change they make through it:
// - the changes since the last take(), so that a run can tell per step what it did, and
// - every file and folder created below one of `roots` that was not there before: what an
//   install adds to the home folder (and to the desktop's folders where they lie outside it), so
//   that the uninstall can take exactly that away again and leave alone what the user had.
//   The first root is the home; another that is missing when something is created below it is
//   created with it, and noted as well.
//   Backups (writeNewFile) hold the user's data and are not noted as created.
// A call that fails changes nothing and is not noted. The run's own bookkeeping (the lock,
// flushes, the sweep of temporaries) is no change of the user's and passes on unnoted.
class ChangeLog final : public PassingOnBookkeeping<SystemWrapper> {
  public:
    ChangeLog(System& target, std::vector<fs::path> roots)
        : PassingOnBookkeeping(target), roots_(std::move(roots)) {}

    // Told, before a call that would create `paths` below a root, what it is about to create,
    // so that a record of it is on disk before anything is: a kill in between leaves nothing
    // unrecorded. Told the folders, and the files written whole (config documents), which are
    // what an uninstall may sweep; a file put in place by name (a script, an entry, a copy) is
    // taken away by name. The creations of the call itself are not logged.
    using BeforeCreating = std::function<void(const std::vector<fs::path>& paths)>;
    void setBeforeCreating(BeforeCreating beforeCreating) {
        beforeCreating_ = std::move(beforeCreating);
    }
    // Told, before a call that writes a file beside its place and renames it there, the folder
    // that temporary file is made in: where a link at the file's name leads, when it is one. A
    // kill mid-write leaves the file there, and a later run has to know where to look.
    using BeforeWritingIn = std::function<void(const fs::path& folder)>;
    void setBeforeWritingIn(BeforeWritingIn beforeWritingIn) {
        beforeWritingIn_ = std::move(beforeWritingIn);
    }
    // Tells beforeCreating, in one call, of those of `paths` (folders and config documents a
    // run is about to make) and of their folders that are missing now: one record ahead of a
    // whole run rather than one ahead of each creation. A creation not expected here is still
    // told when it comes.
    void expect(const std::vector<fs::path>& paths);
    // Everything created since the last clear(), by full path.
    const std::set<fs::path>& created() const { return created_; }
    void clear() { created_.clear(); }
    // The changes since the last take(); starts afresh.
    Changes take();

    Status makeFolder(const fs::path& path) override;
    Status copy(const fs::path& from, const fs::path& to) override;
    Status move(const fs::path& from, const fs::path& to) override;
    Status exchange(const fs::path& first, const fs::path& second) override;
    Status remove(const fs::path& path, const fs::path& within) override;
    Status setMode(const fs::path& path, fs::perms mode) override;
    Status writeFileAtomically(const fs::path& path, const std::string& bytes) override;
    Status replaceFiles(const std::vector<FileToPlace>& files) override;
    Status writeNewFile(const fs::path& path, const std::string& bytes) override;
    // Noted as the change of `path` it asks for: it never fails.
    void removeAttribute(const fs::path& path, const std::string& name) override;
    // A tool run as an action counts as a change once it started; a query does not.
    ToolRun runTool(const fs::path& tool, const std::vector<std::string>& arguments) override;
    void terminate(const RunningProgram& process) override;
    void forceTerminate(const RunningProgram& process) override;
    Status launch(const fs::path& program, const Environment& overrides) override;

  private:
    // Which items a call creates when it puts something at `path`.
    enum class Creates { folderOrDocument, fileByName };
    // `path` and those of its folders below its root that are missing now, nearest first.
    std::vector<fs::path> absentBelowRoot(const fs::path& path);
    // `path` and those of its folders below its root that are missing now, told to
    // beforeCreating first (the folders alone, for a file put in place by name).
    std::vector<fs::path> missing(const fs::path& path, Creates creates);
    // Notes those of `candidates` that `outcome` brought into being, and `changed` when it
    // worked.
    Status note(Status outcome, const std::vector<fs::path>& candidates,
                const std::vector<fs::path>& changed);

    // Tells beforeWritingIn of the folder of `file`, the name a temporary file goes beside.
    void writingBeside(const fs::path& file);

    std::vector<fs::path> roots_;
    BeforeCreating beforeCreating_;
    BeforeWritingIn beforeWritingIn_;
    std::set<fs::path> created_;
    Changes changes_;
};

}  // namespace morlune
