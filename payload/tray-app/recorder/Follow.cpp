#include "Follow.h"

#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "FollowLine.h"
#include "StateFolder.h"
#include "contract/Descriptor.h"
#include "contract/RecordFile.h"
#include "contract/WholeWrite.h"

namespace morlune::hook {

namespace {

// Tells the records of one folder to one output, each only when what it says changed.
class Follower {
  public:
    Follower(int folder, int output) : folder_(folder), output_(output) {}

    // Tells the record `name` as it now stands. False once the output is closed.
    bool update(const std::string& name) {
        std::optional<std::string> line;
        if (state::isRecordName(name))
            if (const auto record = state::readRecordFile(folder_, name.c_str()))
                line = recordLine(name, record->text);
        const auto told = told_.find(name);
        if (line) {
            if (told != told_.end() && told->second == *line) return true;
            told_[name] = *line;
            return writeWhole(output_, *line);
        }
        if (told == told_.end()) return true;
        told_.erase(told);
        return writeWhole(output_, removedLine(name));
    }

    // Tells every record listed now, and those told before that are no longer there.
    bool updateAll() {
        std::unordered_set<std::string> listed;
        const int listing = ::dup(folder_);
        DIR* entries = listing >= 0 ? ::fdopendir(listing) : nullptr;
        if (!entries) {
            if (listing >= 0) ::close(listing);
            return true;
        }
        ::rewinddir(entries);
        while (const dirent* entry = ::readdir(entries))
            if (state::isRecordName(entry->d_name)) listed.insert(entry->d_name);
        ::closedir(entries);
        for (const auto& [name, line] : told_) listed.insert(name);
        for (const auto& name : listed)
            if (!update(name)) return false;
        return true;
    }

    bool say(const std::string& line) { return writeWhole(output_, line); }

  private:
    int folder_;
    int output_;
    // The line last told of each record still there.
    std::unordered_map<std::string, std::string> told_;
};

constexpr uint32_t recordEvents =
    IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF;

enum class Outcome { outputClosed, folderGone, going };

// Tells what the events waiting on `events` changed.
Outcome takeEvents(int events, Follower& follower) {
    alignas(inotify_event) char buffer[16 * 1024];
    std::unordered_set<std::string> names;
    bool everything = false;
    ssize_t got;
    while ((got = ::read(events, buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR)) {
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT))
                return Outcome::folderGone;
            if (event->mask & IN_Q_OVERFLOW) everything = true;
            if (event->len) names.insert(event->name);
        }
    }
    if (everything) return follower.updateAll() ? Outcome::going : Outcome::outputClosed;
    for (const auto& name : names)
        if (!follower.update(name)) return Outcome::outputClosed;
    return Outcome::going;
}

int complain(int errors, const char* why) {
    writeWhole(errors, std::string("morlune-status-recorder: ") + why + "\n");
    return 1;
}

}  // namespace

int followStateFolder(const char* home, int output, int errors) {
    // A closed output is told by the write's error instead.
    ::signal(SIGPIPE, SIG_IGN);
    const Descriptor folder(openStateFolder(home));
    if (!folder.valid())
        return complain(errors, "no state folder of this user's own in ~/.claude/morlune");
    // The folder as opened, not whatever its path leads to by now.
    const std::string self = "/proc/self/fd/" + std::to_string(folder.get());
    const Descriptor events(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    if (!events.valid() ||
        ::inotify_add_watch(events.get(), self.c_str(), recordEvents | IN_ONLYDIR) < 0)
        return complain(errors, "cannot watch ~/.claude/morlune");
    Follower follower(folder.get(), output);
    if (!follower.updateAll() || !follower.say(currentLine())) return 0;
    for (;;) {
        // The output is asked for nothing, so that only its closing (an error or hang-up) wakes
        // this up.
        pollfd waits[] = {{events.get(), POLLIN, 0}, {output, 0, 0}};
        if (::poll(waits, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return complain(errors, "cannot wait for changes");
        }
        if (waits[1].revents & (POLLERR | POLLHUP | POLLNVAL)) return 0;
        if (!(waits[0].revents & POLLIN)) continue;
        switch (takeEvents(events.get(), follower)) {
            case Outcome::outputClosed:
                return 0;
            case Outcome::folderGone:
                return complain(errors, "~/.claude/morlune went away");
            case Outcome::going:
                break;
        }
    }
}

}  // namespace morlune::hook
