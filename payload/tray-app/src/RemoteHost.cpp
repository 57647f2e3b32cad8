/*
 * Keeps one ssh process running for a host and turns its output into record updates. Each run goes
 * from connectNow through slices handed to the reader, and ends in ended, which judges the outcome
 * and sets the timer for the next run. State changes go through enter, which signals only real
 * changes.
 */
#include "RemoteHost.h"

namespace morlune::tray_app {

namespace {

// What is read of the stream before the app gets its turn again.
constexpr qint64 sliceSize = 256 * 1024;
// What is kept of ssh's complaints: enough for its last few lines.
constexpr size_t errorsKept = 8 * 1024;

}  // namespace

RemoteHost::RemoteHost(std::string host, QString ssh, QString controlPath, Backoff backoff,
                       QObject* parent)
    : QObject(parent),
      host_(std::move(host)),
      ssh_(std::move(ssh)),
      controlPath_(std::move(controlPath)),
      backoff_(backoff),
      nextWait_(backoff.first),
      reader_(host_) {
    process_.setStandardInputFile(QProcess::nullDevice());
    connect(&process_, &QProcess::readyReadStandardOutput, this, &RemoteHost::readSlice);
    connect(&process_, &QProcess::readyReadStandardError, this, &RemoteHost::readErrors);
    connect(&process_, &QProcess::finished, this, &RemoteHost::ended);
    // QProcess emits no finished when the program cannot start, so ended is called here to keep
    // the retries going. Other errors are left out: a crash also emits finished and would be
    // handled twice.
    connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) ended(-1, QProcess::CrashExit);
    });
    retry_.setSingleShot(true);
    connect(&retry_, &QTimer::timeout, this, &RemoteHost::connectNow);
    connectNow();
}

RemoteHost::~RemoteHost() {
    // Disconnected first, so that killing ssh does not call ended on an object being destroyed.
    process_.disconnect(this);
    process_.kill();
    process_.waitForFinished(1000);
}

void RemoteHost::connectNow() {
    reader_.restart();
    errors_.clear();
    // An unreachable host stays so while it is retried, which keeps its since time and spares the
    // view a flicker at each attempt.
    if (state_ != HostState::unreachable) enter(HostState::connecting);
    QStringList arguments;
    for (const auto& argument : followArguments(host_, controlPath_.toStdString()))
        arguments << QString::fromStdString(argument);
    process_.start(ssh_, arguments);
}

void RemoteHost::readSlice() {
    if (takeSlice() && process_.bytesAvailable() > 0)
        // The rest in a later turn, after whatever else the app has to do.
        QTimer::singleShot(0, this, &RemoteHost::readSlice);
}

bool RemoteHost::takeSlice() {
    const QByteArray bytes = process_.read(sliceSize);
    if (bytes.isEmpty()) return false;
    // Remembered before the reader takes the bytes, so that only the slice that completes the
    // "current" line resets the wait and reports the connection.
    const bool wasCurrent = reader_.isCurrent();
    auto updates = reader_.take(std::string_view(bytes.constData(), bytes.size()), Clock::now());
    if (reader_.isCurrent() && !wasCurrent) {
        nextWait_ = backoff_.first;
        enter(HostState::connected);
    }
    if (!updates.empty()) emit updated(updates);
    return true;
}

void RemoteHost::readErrors() {
    errors_ += process_.readAllStandardError().toStdString();
    // Drops the oldest bytes, since the reason ssh gives for ending comes last.
    if (errors_.size() > errorsKept) errors_.erase(0, errors_.size() - errorsKept);
}

void RemoteHost::ended(int exitCode, QProcess::ExitStatus status) {
    readErrors();
    // What it said before it ended counts: its "current" line among it.
    while (takeSlice()) {
    }
    const HostState next =
        stateAfter(status == QProcess::NormalExit ? exitCode : -1, errors_, reader_.isCurrent());
    enter(next);
    if (next == HostState::unreachable) {
        // With the default backoff the waits are 2, 4, 8, 16, 32 and then 60 seconds, as 64 is cut
        // to the longest.
        retry_.start(nextWait_);
        nextWait_ = std::min(nextWait_ * 2, backoff_.longest);
    } else {
        retry_.start(backoff_.rare);
    }
}

void RemoteHost::enter(HostState state) {
    // Set before the signal goes out, and only on the way in, so that listeners read the moment
    // the outage began.
    if (state == HostState::unreachable && state_ != HostState::unreachable)
        unreachableSince_ = Clock::now();
    if (state == state_) return;
    state_ = state;
    emit stateChanged();
}

}  // namespace morlune::tray_app
