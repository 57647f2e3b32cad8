/*
 * Counts each disk change before passing it to the target system, and throws Killed in place of
 * the change at the kill point. Every override calls change() first, so a killed call never
 * reaches the target.
 */
#include "support/KillSwitch.h"

#include <unistd.h>

#include "platform/HiddenBeside.h"

namespace morlune::test {

void KillSwitch::change(const std::optional<fs::path>& temporaryBeside) {
    // After killAfter(2), two changes pass and the third throws. The count then stays at 0, so any
    // further change throws too, including one made by a destructor during unwinding. At -1 it is
    // neither 0 nor counted down.
    if (changesLeft_ == 0) {
        if (midWrite_ && temporaryBeside) {
            std::string name =
                hiddenBeside(*temporaryBeside, std::string(temporaryMark) + "XXXXXX").string();
            // mkstemp fills in the X's in place and creates the file, which stays behind empty.
            const int fd = ::mkstemp(name.data());
            if (fd >= 0) ::close(fd);
        }
        throw Killed{};
    }
    if (changesLeft_ > 0) --changesLeft_;
    ++changes_;
}

Status KillSwitch::copy(const fs::path& from, const fs::path& to) {
    change();
    return target().copy(from, to);
}

Status KillSwitch::move(const fs::path& from, const fs::path& to) {
    change();
    return target().move(from, to);
}

Status KillSwitch::exchange(const fs::path& first, const fs::path& second) {
    change();
    return target().exchange(first, second);
}

Status KillSwitch::setMode(const fs::path& path, fs::perms mode) {
    change();
    return target().setMode(path, mode);
}

Status KillSwitch::replaceFiles(const std::vector<FileToPlace>& files) {
    for (const auto& file : files) {
        // Counted per file, so files placed before the kill stay placed.
        change(file.path);
        if (Status placed = target().replaceFiles({file}); !placed.ok()) return placed;
    }
    return Status::success();
}

Status KillSwitch::writeNewFile(const fs::path& path, const std::string& bytes) {
    change(path);
    return target().writeNewFile(path, bytes);
}

Status KillSwitch::remove(const fs::path& path, const fs::path& within) {
    change();
    return target().remove(path, within);
}

Status KillSwitch::makeFolder(const fs::path& path) {
    change();
    return target().makeFolder(path);
}

Status KillSwitch::writeFileAtomically(const fs::path& path, const std::string& bytes) {
    change(writtenThrough(path));
    return target().writeFileAtomically(path, bytes);
}

void KillSwitch::removeAttribute(const fs::path& path, const std::string& name) {
    change();
    target().removeAttribute(path, name);
}

}  // namespace morlune::test
