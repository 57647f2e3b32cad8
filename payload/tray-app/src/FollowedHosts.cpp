/*
 * Keeps one `RemoteHost` for each machine named and passes their signals on as its own.
 * `followFile` remembers the file and the ssh settings, `reread` turns the file into a list, and
 * `follow` compares that list with the machines followed.
 */
#include "FollowedHosts.h"

#include <algorithm>

namespace morlune::tray_app {

SshSettings usersSsh(const QString& runtime) {
    // ssh itself replaces %C with a hash of the connection's details, which gives each destination
    // a short socket name of its own.
    return {"ssh", runtime.isEmpty() ? "none" : runtime + "/morlune-ssh-%C", {}};
}

// Order counts: the same hosts in another order are a new list, though their connections go on.
void FollowedHosts::follow(const std::vector<std::string>& hosts, const SshSettings& ssh) {
    // The file's folder changes with every other file there: only a new list is news.
    if (std::equal(hosts.begin(), hosts.end(), hosts_.begin(), hosts_.end(),
                   [](const std::string& host, const auto& one) { return host == one->host(); }))
        return;
    std::vector<std::unique_ptr<RemoteHost>> followed;
    for (const auto& host : hosts) {
        // Entries already moved into `followed` are null, so `one` is tested before its host is
        // read.
        const auto known = std::find_if(hosts_.begin(), hosts_.end(), [&](const auto& one) {
            return one && one->host() == host;
        });
        if (known != hosts_.end()) {
            followed.push_back(std::move(*known));
            continue;
        }
        auto remote = std::make_unique<RemoteHost>(host, ssh.program, ssh.controlPath, ssh.backoff);
        connect(remote.get(), &RemoteHost::updated, this, &FollowedHosts::updated);
        connect(remote.get(), &RemoteHost::stateChanged, this, &FollowedHosts::changed);
        followed.push_back(std::move(remote));
    }
    // Machines left in the old list, no longer named, are destroyed here.
    hosts_ = std::move(followed);
    emit changed();
}

void FollowedHosts::followFile(const std::filesystem::path& file, const SshSettings& ssh) {
    file_ = file;
    ssh_ = ssh;
    // Without this, a second `followFile` would reread twice for each change.
    watch_.disconnect(this);
    connect(&watch_, &QFileSystemWatcher::fileChanged, this, &FollowedHosts::reread);
    connect(&watch_, &QFileSystemWatcher::directoryChanged, this, &FollowedHosts::reread);
    reread();
}

void FollowedHosts::reread() {
    if (file_.empty()) return;
    // The file itself comes and goes as editors save it; its folder and the one above stay.
    for (const std::filesystem::path& watched :
         {file_, file_.parent_path(), file_.parent_path().parent_path()}) {
        const QString path = QString::fromStdString(watched.string());
        // Qt stops watching a file once it is removed or renamed, so a path that dropped out is
        // added again at each reread.
        if (!watch_.files().contains(path) && !watch_.directories().contains(path))
            watch_.addPath(path);
    }
    follow(hostsInFile(file_), ssh_);
}

HostAdded FollowedHosts::add(const std::string& host, std::string* error) {
    const HostAdded added = addHost(file_, host, error);
    if (added == HostAdded::added) reread();
    return added;
}

std::vector<HostStanding> FollowedHosts::standings() const {
    std::vector<HostStanding> standings;
    standings.reserve(hosts_.size());
    for (const auto& remote : hosts_)
        standings.push_back({remote->host(), remote->state(), remote->unreachableSince()});
    return standings;
}

bool FollowedHosts::follows(const std::string& host) const {
    return std::any_of(hosts_.begin(), hosts_.end(),
                       [&](const auto& one) { return one->host() == host; });
}

// Only `connecting` holds this up: an unreachable machine counts as settled, and so does an empty
// list.
bool FollowedHosts::settled() const {
    return std::none_of(hosts_.begin(), hosts_.end(),
                        [](const auto& one) { return one->state() == HostState::connecting; });
}

}  // namespace morlune::tray_app
