/*
 * Turns a folder tree into a map of text lines that two moments of a test can be compared by. The
 * walk in snapshotOf names the items, and describe() turns each into its line.
 */
#include "support/TreeSnapshot.h"

#include <sys/stat.h>

#include <cstdio>

#include "support/TempFolder.h"

namespace morlune::test {

namespace {

std::string describe(const fs::path& item) {
    struct stat info {};
    // lstat describes a link itself, so one that dangles is still reported as a link.
    if (::lstat(item.c_str(), &info) != 0) return "gone";
    if (S_ISLNK(info.st_mode)) return "link -> " + fs::read_symlink(item).string();
    char mode[8];
    // The mask drops the type bits and keeps setuid, setgid and sticky: 0100644 prints as 0644.
    std::snprintf(mode, sizeof mode, "%04o", info.st_mode & 07777);
    if (S_ISDIR(info.st_mode)) return std::string("folder ") + mode;
    if (S_ISREG(info.st_mode)) return std::string("file ") + mode + " " + readFile(item);
    if (S_ISFIFO(info.st_mode)) return std::string("fifo ") + mode;
    return std::string("other ") + mode;
}

}  // namespace

std::map<std::string, std::string> snapshotOf(const fs::path& folder) {
    std::map<std::string, std::string> items;
    std::error_code error;
    for (fs::recursive_directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error))
        items[entry->path().lexically_relative(folder).string()] = describe(entry->path());
    return items;
}

}  // namespace morlune::test
