#include "support/FaultySystem.h"

namespace morlune::test {

void FaultySystem::fail(Operation operation, int nth, int osError) {
    faults_[operation] = {nth, osError};
}

int FaultySystem::faultOf(Operation operation) {
    const auto fault = faults_.find(operation);
    if (fault == faults_.end() || --fault->second.callsLeft != 0) return 0;
    return fault->second.osError;
}

Status FaultySystem::copy(const fs::path& from, const fs::path& to) {
    if (const int error = faultOf(Operation::copy)) return Status::fromErrno(error, to.string());
    return TestSystem::copy(from, to);
}

Status FaultySystem::move(const fs::path& from, const fs::path& to) {
    if (const int error = faultOf(Operation::move)) return Status::fromErrno(error, to.string());
    return TestSystem::move(from, to);
}

Status FaultySystem::remove(const fs::path& path) {
    if (const int error = faultOf(Operation::remove))
        return Status::fromErrno(error, path.string());
    return TestSystem::remove(path);
}

Status FaultySystem::makeFolder(const fs::path& path) {
    if (const int error = faultOf(Operation::makeFolder))
        return Status::fromErrno(error, path.string());
    return TestSystem::makeFolder(path);
}

Result<std::string> FaultySystem::readFile(const fs::path& path) {
    if (const int error = faultOf(Operation::readFile))
        return Status::fromErrno(error, path.string());
    return TestSystem::readFile(path);
}

Status FaultySystem::writeFileAtomically(const fs::path& path, const std::string& bytes) {
    if (const int error = faultOf(Operation::writeFile))
        return Status::fromErrno(error, path.string());
    return TestSystem::writeFileAtomically(path, bytes);
}

}  // namespace morlune::test
