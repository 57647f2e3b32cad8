#pragma once

#include <map>

#include "platform/SystemWrapper.h"

namespace morlune {

// The machine as a dry run sees it: every change to files is made in memory only, over the real
// files, and every later read sees it, so the steps run as they would and decide as they would.
// Nothing on disk changes. What would touch other processes is not done either: quitting an
// app, launching one and running a tool as an action are taken as done and left to the wrapper
// above to note; a query, which only reads, is really asked. The lock is taken for real where
// the home folder exists, so that a dry run does not read a home another installer is halfway
// through; its file goes again with it.
class DryRunSystem final : public SystemWrapper {
  public:
    explicit DryRunSystem(System& target) : SystemWrapper(target) {}

    bool exists(const fs::path& path) override;
    bool isPlainFile(const fs::path& path) override;
    std::optional<fs::perms> permissionsOf(const fs::path& path) override;
    bool isWritable(const fs::path& path) override;
    Status protection(const fs::path& path) override;
    Status mayChangeEntriesOf(const fs::path& folder, EntryChange change) override;
    fs::path writtenThrough(const fs::path& path) override;
    Status makeFolder(const fs::path& path) override;
    Status copy(const fs::path& from, const fs::path& to) override;
    Status move(const fs::path& from, const fs::path& to) override;
    Status exchange(const fs::path& first, const fs::path& second) override;
    Status remove(const fs::path& path, const fs::path& within) override;
    Result<std::vector<std::string>> list(const fs::path& folder) override;
    Status setMode(const fs::path& path, fs::perms mode) override;
    std::vector<fs::path> walk(const fs::path& folder) override;
    Result<std::string> readFile(const fs::path& path) override;
    Status writeFileAtomically(const fs::path& path, const std::string& bytes) override;
    Status replaceFiles(const std::vector<FileToPlace>& files) override;
    Status writeNewFile(const fs::path& path, const std::string& bytes) override;
    void removeLeftoverTemporaries(const fs::path&,
                                   std::chrono::system_clock::time_point) override {}
    // Nothing of a dry run is on the disk to flush.
    void makeDurable() override {}
    Result<std::unique_ptr<HeldLock>> tryLockExclusively(const fs::path& path) override;
    void removeAttribute(const fs::path&, const std::string&) override {}
    // Taken as done where the real run could start it; a query (askTool) is really asked.
    ToolRun runTool(const fs::path& tool, const std::vector<std::string>& arguments) override;
    void terminate(const RunningProgram&) override {}
    void forceTerminate(const RunningProgram&) override {}
    bool isTerminated(const RunningProgram&) override { return true; }
    bool waitForExit(const std::vector<RunningProgram>&, std::chrono::milliseconds) override {
        return true;
    }
    Status launch(const fs::path&, const Environment&) override { return Status::success(); }

  private:
    // One item the dry run changed, standing for the whole tree below it.
    struct Node {
        enum class Kind { absent, folder, file, copyOf } kind;
        std::string bytes{};              // of a file
        std::optional<fs::perms> mode{};  // of a file or folder; of a copy, when set anew
        fs::path source{};                // of a copy: the real item whose tree it shows
    };
    // Where `path` stands now: a node of the dry run, or a real path to read, or nothing.
    struct Place {
        const Node* node = nullptr;  // a file or folder of the dry run
        std::optional<fs::path> real;
        bool there() const { return node || real; }
    };
    Place place(const fs::path& path);
    bool isFolder(const fs::path& path, bool throughLink = true);
    // The node for `path` and those below it, keyed relative to it, as they stand now.
    std::map<fs::path, Node> capture(const fs::path& path);
    void drop(const fs::path& path);
    void put(const fs::path& path, std::map<fs::path, Node> tree);
    Status needsParentFolder(const fs::path& path);
    // What the disk would refuse of a change to the entries of the folder that holds `path`,
    // described as the real run describes it, for `reported`.
    Status mayChangeBeside(const fs::path& path, EntryChange change, const fs::path& reported);
    Status putFile(const fs::path& path, const std::string& bytes, fs::perms mode);

    std::map<fs::path, Node> nodes_;
};

}  // namespace morlune
