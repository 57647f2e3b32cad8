#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "HostList.h"
#include "Overview.h"
#include "RemoteHost.h"

namespace morlune::tray_app {

// How the machines are reached: the ssh program run (found on PATH unless a path), where its
// control sockets go (ssh's ControlPath, "none" for no multiplexing), and the retries.
struct SshSettings {
    QString program = "ssh";
    QString controlPath = "none";
    Backoff backoff{};
};

// ssh as the user's app runs it: from PATH, each connection multiplexed through a control socket
// in `runtime`, the runtime folder (no multiplexing without one), so that `morlune list` and the
// window share one connection a machine.
SshSettings usersSsh(const QString& runtime);

// The other machines the app follows, one `RemoteHost` each, as the user names them: what their
// streams say comes out as record updates, and any change of which machines there are or how
// they stand is told. The window and `morlune list` follow them alike.
class FollowedHosts : public QObject {
    Q_OBJECT

  public:
    explicit FollowedHosts(QObject* parent = nullptr) : QObject(parent) {}

    // Follows these machines through `ssh`: one followed already goes on as it was, one no
    // longer named is no longer followed.
    void follow(const std::vector<std::string>& hosts, const SshSettings& ssh);
    // Follows the machines the hosts file `file` names (see `hostsIn`), as it is now and as it
    // changes.
    void followFile(const std::filesystem::path& file, const SshSettings& ssh);
    // Reads the hosts file followed again, at once: the app changed it itself.
    void reread();
    // Adds `host` to the hosts file followed (see `addHost`) and follows it at once.
    HostAdded add(const std::string& host, std::string* error = nullptr);

    const std::vector<std::unique_ptr<RemoteHost>>& hosts() const { return hosts_; }
    // The machines in order, with how the app stands with each.
    std::vector<HostStanding> standings() const;
    bool follows(const std::string& host) const;
    // Every machine has told all its records, or could not be followed for now.
    bool settled() const;

  signals:
    void updated(const std::vector<morlune::tray_app::RecordUpdate>& updates);
    // A machine came or went, or how the app stands with one changed.
    void changed();

  private:
    std::vector<std::unique_ptr<RemoteHost>> hosts_;
    std::filesystem::path file_;
    SshSettings ssh_;
    QFileSystemWatcher watch_;
};

}  // namespace morlune::tray_app
