/*
 * Decides for each call whether it fails here or goes on to the target system. An override first
 * asks faultOf, which looks up its operation in faults_ and counts the call; a nonzero answer
 * becomes the returned Status and the target is never called, so a failed call leaves the disk as
 * it was. Removals also consult stuck_, which goes by path rather than by count.
 */
#include "support/FaultySystem.h"

namespace morlune::test {

// Each operation has one fault at most, so a second call for the same operation replaces the first
// and starts counting anew.
void FaultySystem::fail(Operation operation, int nth, int osError) {
    faults_[operation] = {nth, osError};
}

void FaultySystem::failAlways(Operation operation, int osError) {
    faults_[operation] = {0, osError};
}

void FaultySystem::failToRemove(const fs::path& path, int osError) {
    if (osError == 0) {
        stuck_.erase(path);
    } else {
        stuck_[path] = osError;
    }
}

int FaultySystem::faultOf(Operation operation) {
    const auto fault = faults_.find(operation);
    if (fault == faults_.end()) return 0;
    if (fault->second.callsLeft == 0) return fault->second.osError;
    // Counts down to the failing call. With nth = 3, the calls find 3, 2 and 1: the first two pass
    // and the third reaches 0 and fails. The fault is then erased, because a callsLeft of 0 left
    // in the map would fail every later call.
    if (--fault->second.callsLeft != 0) return 0;
    const int error = fault->second.osError;
    faults_.erase(fault);
    return error;
}

Status FaultySystem::copy(const fs::path& from, const fs::path& to) {
    if (const int error = faultOf(Operation::copy)) return Status::fromErrno(error, to.string());
    return target().copy(from, to);
}

Status FaultySystem::move(const fs::path& from, const fs::path& to) {
    if (const int error = faultOf(Operation::move)) return Status::fromErrno(error, to.string());
    return target().move(from, to);
}

Status FaultySystem::exchange(const fs::path& first, const fs::path& second) {
    if (const int error = faultOf(Operation::exchange))
        return Status::fromErrno(error, first.string());
    return target().exchange(first, second);
}

Status FaultySystem::remove(const fs::path& path, const fs::path& within) {
    // Checked before faultOf, so a stuck path does not use up a counted removal fault.
    if (const auto stuck = stuck_.find(path); stuck != stuck_.end())
        return Status::fromErrno(stuck->second, path.string());
    if (const int error = faultOf(Operation::remove))
        return Status::fromErrno(error, path.string());
    return target().remove(path, within);
}

Status FaultySystem::makeFolder(const fs::path& path) {
    if (const int error = faultOf(Operation::makeFolder))
        return Status::fromErrno(error, path.string());
    return target().makeFolder(path);
}

Result<std::string> FaultySystem::readFile(const fs::path& path) {
    if (const int error = faultOf(Operation::readFile))
        return Status::fromErrno(error, path.string());
    return SystemWrapper::readFile(path);
}

Status FaultySystem::writeFileAtomically(const fs::path& path, const std::string& bytes) {
    if (const int error = faultOf(Operation::writeFile))
        return Status::fromErrno(error, path.string());
    return target().writeFileAtomically(path, bytes);
}

Status FaultySystem::replaceFiles(const std::vector<FileToPlace>& files) {
    // Each file counts as one replaceFile call. With a fault on the second of three, the first is
    // already in place and the third is never tried.
    for (const auto& file : files) {
        if (const int error = faultOf(Operation::replaceFile))
            return Status::fromErrno(error, file.path.string());
        if (Status placed = target().replaceFiles({file}); !placed.ok()) return placed;
    }
    return Status::success();
}

Status FaultySystem::writeNewFile(const fs::path& path, const std::string& bytes) {
    if (const int error = faultOf(Operation::writeNewFile))
        return Status::fromErrno(error, path.string());
    return target().writeNewFile(path, bytes);
}

Status FaultySystem::setMode(const fs::path& path, fs::perms mode) {
    if (const int error = faultOf(Operation::setMode))
        return Status::fromErrno(error, path.string());
    return target().setMode(path, mode);
}

}  // namespace morlune::test
