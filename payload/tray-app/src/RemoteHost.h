#pragma once

#include <QObject>
#include <QProcess>
#include <QTimer>
#include <string>
#include <vector>

#include "FollowReader.h"
#include "RemoteFollow.h"

namespace morlune::tray_app {

// One machine the app follows: one `ssh` running the recorder's follow mode there, started again
// after it ends, with backoff. What the stream says comes out as record updates; the stream is
// read a slice at a time, so that a host sending without end never holds up the app.
class RemoteHost : public QObject {
    Q_OBJECT

  public:
    // `ssh` is the program run (found on PATH unless a path), `controlPath` the ssh control
    // socket's path for multiplexing.
    RemoteHost(std::string host, QString ssh, QString controlPath, Backoff backoff = {},
               QObject* parent = nullptr);
    // Ends its ssh.
    ~RemoteHost() override;

    const std::string& host() const { return host_; }
    HostState state() const { return state_; }
    // Since when it has been out of reach, told while it is.
    Clock::time_point unreachableSince() const { return unreachableSince_; }

  signals:
    void updated(const std::vector<morlune::tray_app::RecordUpdate>& updates);
    void stateChanged();

  private:
    void connectNow();
    void readSlice();
    // Takes the next slice of the stream; false when there was none.
    bool takeSlice();
    void readErrors();
    void ended(int exitCode, QProcess::ExitStatus status);
    void enter(HostState state);

    std::string host_;
    QString ssh_;
    QString controlPath_;
    Backoff backoff_;
    int nextWait_;
    QProcess process_;
    QTimer retry_;
    FollowReader reader_;
    std::string errors_;  // the last of what ssh said on its standard error
    HostState state_ = HostState::connecting;
    Clock::time_point unreachableSince_{};
};

}  // namespace morlune::tray_app
