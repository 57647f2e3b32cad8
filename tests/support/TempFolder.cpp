/*
 * Gives each test a folder of its own on the real file system and the helpers to fill it and read
 * it back. TempFolder owns the folder from its constructor to its destructor; the free functions
 * take plain paths and keep no state. The writing helpers create the parent folders they need, and
 * the listing helpers stop at the first error and return what they have gathered so far.
 */
#include "support/TempFolder.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace morlune::test {

TempFolder::TempFolder() {
    // mkdtemp overwrites the six X in place, so the pattern has to be a string of our own that it
    // may write to.
    std::string pattern = (fs::temp_directory_path() / "morlune test 'ü-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // With an error_code remove_all reports a failure instead of throwing, which a destructor must
    // not do.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

void writeFile(const fs::path& path, const std::string& content) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

fs::perms modeOf(const fs::path& path) {
    // symlink_status looks at a link itself, where status would give the mode of its target.
    return fs::symlink_status(path).permissions() & fs::perms::mask;
}

bool setImmutable(const fs::path& path, bool immutable) {
    // The flags are reached through a descriptor. O_NONBLOCK keeps the open from waiting for a
    // writer where the path is a fifo.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        // FS_IOC_SETFLAGS replaces the whole set, so the flags read above are passed back with
        // just this bit changed.
        flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

void makeBundle(const fs::path& bundle, const std::string& identifier,
                const std::string& executable) {
    std::string plist =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\"><dict>\n"
        "<key>CFBundleExecutable</key><string>" +
        executable + "</string>\n";
    if (!identifier.empty())
        plist += "<key>CFBundleIdentifier</key><string>" + identifier + "</string>\n";
    plist += "</dict></plist>\n";
    writeFile(bundle / "Contents" / "Info.plist", plist);
    fs::create_directories(bundle / "Contents" / "MacOS");
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error))
        names.push_back(entry->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::map<std::string, std::string> treeOf(const fs::path& folder) {
    std::map<std::string, std::string> tree;
    std::error_code error;
    for (fs::recursive_directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error))
        tree[fs::relative(entry->path(), folder).string()] =
            entry->is_directory() ? "/" : readFile(entry->path());
    return tree;
}

}  // namespace morlune::test
