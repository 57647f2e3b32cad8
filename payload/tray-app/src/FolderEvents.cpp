#include "FolderEvents.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace morlune::tray_app {

namespace fs = std::filesystem;

namespace {

constexpr uint32_t comeAndGo = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                               IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// In the folder a record may also be written in place.
constexpr uint32_t folderEvents = comeAndGo | IN_CLOSE_WRITE;
constexpr uint32_t selfGone = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT;

// The folder, its parent and grandparent, and above them as far as needed to reach one that
// exists.
std::vector<fs::path> levelsOf(const fs::path& folder) {
    std::vector<fs::path> levels{folder};
    std::error_code error;
    while (levels.back().has_relative_path() &&
           (levels.size() < 3 || !fs::is_directory(levels.back(), error)))
        levels.push_back(levels.back().parent_path());
    return levels;
}

}  // namespace

FolderEvents::FolderEvents(fs::path folder)
    : folder_(std::move(folder)), fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    arm();
}

FolderEvents::~FolderEvents() {
    if (fd_ >= 0) ::close(fd_);
}

// Top down: a level is watched before anything below it is looked at, so a folder that appears
// after its parent's watch is in place is told by that watch.
void FolderEvents::arm() {
    if (fd_ < 0) return;
    levels_ = levelsOf(folder_);
    std::vector<int> watches(levels_.size(), -1);
    for (size_t i = levels_.size(); i-- > 0;)
        watches[i] = inotify_add_watch(fd_, levels_[i].c_str(), i == 0 ? folderEvents : comeAndGo);
    for (const int old : watches_)
        if (old >= 0 && std::find(watches.begin(), watches.end(), old) == watches.end())
            inotify_rm_watch(fd_, old);
    watches_ = std::move(watches);
}

void FolderEvents::readInto(FolderChanges& changes) {
    if (fd_ < 0) return;
    alignas(inotify_event) char buffer[16 * 1024];
    bool rearm = false;
    ssize_t got;
    while ((got = ::read(fd_, buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR)) {
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += sizeof(inotify_event) + event->len;
            const std::string name = event->len ? event->name : "";
            if (event->mask & IN_Q_OVERFLOW) {
                changes.everything = rearm = true;
                continue;
            }
            const auto level = std::find(watches_.begin(), watches_.end(), event->wd);
            if (level == watches_.end()) continue;  // a watch already given up
            const size_t index = level - watches_.begin();
            if (event->mask & selfGone) {
                changes.everything = rearm = true;
            } else if (index == 0) {
                changes.names.insert(name);
            } else if (name == levels_[index - 1].filename()) {
                // The next level down came, went or was renamed.
                changes.everything = rearm = true;
            }
        }
    }
    if (rearm) arm();
}

}  // namespace morlune::tray_app
