#pragma once

#include "platform/PassingOn.h"

namespace morlune {

// A wrapper that leaves every change as it is: passes on the changes too, so that a test's fake
// overrides only the answers it fakes (the home, the clock, the running programs). Never the
// base of a wrapper that must treat changes: that one is a SystemWrapper.
class PassThroughSystem : public PassingOnProcessActions<PassingOnBookkeeping<SystemWrapper>> {
  public:
    using PassingOnProcessActions::PassingOnProcessActions;

    Status makeFolder(const fs::path& path) override { return target().makeFolder(path); }
    Status copy(const fs::path& from, const fs::path& to) override {
        return target().copy(from, to);
    }
    Status move(const fs::path& from, const fs::path& to) override {
        return target().move(from, to);
    }
    Status exchange(const fs::path& first, const fs::path& second) override {
        return target().exchange(first, second);
    }
    Status remove(const fs::path& path, const fs::path& within) override {
        return target().remove(path, within);
    }
    Status setMode(const fs::path& path, fs::perms mode) override {
        return target().setMode(path, mode);
    }
    Status writeFileAtomically(const fs::path& path, const std::string& bytes) override {
        return target().writeFileAtomically(path, bytes);
    }
    Status replaceFiles(const std::vector<FileToPlace>& files) override {
        return target().replaceFiles(files);
    }
    Status writeNewFile(const fs::path& path, const std::string& bytes) override {
        return target().writeNewFile(path, bytes);
    }
    void removeAttribute(const fs::path& path, const std::string& name) override {
        target().removeAttribute(path, name);
    }
};

}  // namespace morlune
