/*
 * Runs the Python validator as a child process and takes its verdict from the exit status, so a
 * validator that cannot be started counts as a failed check too.
 */
#include "support/Schema.h"

#include <spawn.h>
#include <sys/wait.h>

namespace morlune::test {

bool followsSchema(const std::filesystem::path& schema, const std::filesystem::path& document) {
    const char* check[] = {"python3", MORLUNE_SCHEMA_VALIDATOR, schema.c_str(), document.c_str(),
                           nullptr};
    pid_t validator = -1;
    int status = -1;
    if (::posix_spawnp(&validator, "python3", nullptr, nullptr, const_cast<char* const*>(check),
                       environ) != 0)
        return false;
    ::waitpid(validator, &status, 0);
    // The raw wait status is 0 only after a normal exit with code 0; death by a signal gives false
    // as well.
    return status == 0;
}

}  // namespace morlune::test
