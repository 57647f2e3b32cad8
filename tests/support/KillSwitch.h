#pragma once

#include "platform/PassingOn.h"

namespace morlune::test {

// Thrown by a KillSwitch at its kill point: nothing of the run goes on after it, as after a
// `kill -9`, except that destructors run.
struct Killed {};

// Another system that stops the run dead after the n-th change to the disk, to show what a
// kill there leaves behind. Counts every call that may change the disk, failed ones included.
// The run's own bookkeeping and what is done to other processes pass on uncounted: a sweep that a
// kill cuts short is the next run's to finish, a flush is another test's (power cuts), the lock is
// given up with the process, and other processes hold nothing half-done on the disk.
class KillSwitch : public PassingOnProcessActions<PassingOnBookkeeping<SystemWrapper>> {
  public:
    using PassingOnProcessActions::PassingOnProcessActions;

    // After `changes` more calls that change the disk, the next one throws Killed instead;
    // -1 never.
    void killAfter(int changes) { changesLeft_ = changes; }
    // Whether a kill that falls on a writer falls mid-write, leaving its temporary file behind
    // where the writer makes it, as a kill between its system calls does.
    void killMidWrite(bool midWrite) { midWrite_ = midWrite; }
    // How many calls changed the disk so far.
    int changes() const { return changes_; }

    Status copy(const fs::path& from, const fs::path& to) override;
    Status move(const fs::path& from, const fs::path& to) override;
    Status exchange(const fs::path& first, const fs::path& second) override;
    Status setMode(const fs::path& path, fs::perms mode) override;
    // One file at a time, so that a kill can fall between two of a batch.
    Status replaceFiles(const std::vector<FileToPlace>& files) override;
    Status writeNewFile(const fs::path& path, const std::string& bytes) override;
    Status remove(const fs::path& path, const fs::path& within) override;
    Status makeFolder(const fs::path& path) override;
    Status writeFileAtomically(const fs::path& path, const std::string& bytes) override;
    void removeAttribute(const fs::path& path, const std::string& name) override;

  private:
    // Counts a call that changes the disk, and throws Killed at the kill point; a writer names
    // the file it writes beside, `temporaryBeside`.
    void change(const std::optional<fs::path>& temporaryBeside = std::nullopt);

    bool midWrite_ = false;
    int changesLeft_ = -1;
    int changes_ = 0;
};

}  // namespace morlune::test
