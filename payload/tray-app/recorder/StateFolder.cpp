#include "StateFolder.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "contract/Descriptor.h"
#include "contract/RecordFile.h"
#include "contract/StateFolder.h"
#include "contract/WholeWrite.h"

namespace morlune::hook {

namespace {

bool isOwnFolder(int folder) {
    struct stat info {};
    return ::fstat(folder, &info) == 0 && info.st_uid == ::geteuid() &&
           (info.st_mode & S_IWOTH) == 0;
}

// `folder` when it is the user's own, else -1 (and it is closed).
int ownFolder(int folder) {
    if (folder < 0 || isOwnFolder(folder)) return folder;
    ::close(folder);
    return -1;
}

// The folder `name` in `parent` when it is the user's own, made first (private) when missing. A
// link the user made to a folder of their own is followed, as for any dotfile.
int openOwnFolder(int parent, const char* name) {
    int folder = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0 && errno == ENOENT) {
        if (::mkdirat(parent, name, 0700) != 0 && errno != EEXIST) return -1;
        folder = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    return ownFolder(folder);
}

// Six letters or digits, different from run to run.
std::string randomSuffix() {
    constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[6] = {};
    if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != sizeof bytes) {
        unsigned long seed = static_cast<unsigned long>(::getpid()) * 2654435761u ^
                             static_cast<unsigned long>(::time(nullptr));
        for (auto& byte : bytes) byte = static_cast<unsigned char>(seed >>= 5);
    }
    std::string suffix;
    for (unsigned char byte : bytes) suffix += letters[byte % (sizeof letters - 1)];
    return suffix;
}

// Moves the file `from` over `to` in the folder `folder` in one step. Where `to` exists, the two
// are exchanged and the old one then removed: ext4 makes a rename over an existing file wait for
// the new file's data to be allocated, which costs the agent more than everything else the hook
// does; an exchange gives the same one-step replacement without that.
bool putInPlace(int folder, const char* from, const char* to) {
    if (::renameat2(folder, from, folder, to, RENAME_EXCHANGE) == 0) {
        if (::unlinkat(folder, from, 0) == 0) return true;
        // Not a file that was there (a folder of that name): put it back.
        ::renameat2(folder, from, folder, to, RENAME_EXCHANGE);
        return false;
    }
    return ::renameat(folder, from, folder, to) == 0;
}

}  // namespace

int openStateFolder(const char* home) {
    // A relative home would land wherever the agent runs, /tmp/.claude for one.
    if (!home || home[0] != '/') return -1;
    const Descriptor homeFolder(ownFolder(::open(home, O_RDONLY | O_DIRECTORY | O_CLOEXEC)));
    if (!homeFolder.valid()) return -1;
    const Descriptor agent(openOwnFolder(homeFolder.get(), state::agentFolderName));
    return agent.valid() ? openOwnFolder(agent.get(), state::folderName) : -1;
}

std::string readRecord(int folder, const std::string& name) {
    const auto record = state::readRecordFile(folder, (name + ".json").c_str());
    return record ? record->text : "";
}

bool saveRecord(int folder, const std::string& name, const std::string& text) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        const std::string temporary = "." + name + "." + randomSuffix();
        const Descriptor file(::openat(folder, temporary.c_str(),
                                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!file.valid() && errno == EEXIST) continue;
        if (!file.valid()) return false;
        if (writeWhole(file.get(), text) &&
            putInPlace(folder, temporary.c_str(), (name + ".json").c_str()))
            return true;
        ::unlinkat(folder, temporary.c_str(), 0);
        return false;
    }
    return false;
}

}  // namespace morlune::hook
