#include "AppUpdate.h"

#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include "InstallerVersion.h"
#include "Texts.h"

namespace morlune::tray_app {

namespace {

constexpr auto day = std::chrono::hours(24);
// An answer to --version is one short line; more is not an installer's answer.
constexpr qint64 longestAnswer = 256;
// Set for the copy an update starts.
constexpr const char* startedByUpdate = "MORLUNE_STARTED_BY_UPDATE";

// The installer's environment: a run without a window, for this user in their own home, with
// the plain-text report, whatever the app was started with.
QProcessEnvironment installEnvironment() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"MORLUNE_INSTALL_ROOT", "MORLUNE_INSTALL_DRYRUN",
                             "MORLUNE_INSTALL_ACTION", "MORLUNE_INSTALL_DUMPLAYOUT"})
        environment.remove(name);
    environment.insert("MORLUNE_INSTALL_HEADLESS", "1");
    environment.insert("MORLUNE_INSTALL_REPORT", "text");
    return environment;
}

}  // namespace

AppUpdate::AppUpdate(QStringList knownPlaces, QStringList searchPath, std::string ownVersion,
                     Language language, QObject* parent)
    : QObject(parent),
      knownPlaces_(std::move(knownPlaces)),
      searchPath_(std::move(searchPath)),
      ownVersion_(std::move(ownVersion)),
      language_(language) {
    daily_.setInterval(day);
    connect(&daily_, &QTimer::timeout, this, &AppUpdate::check);
}

void AppUpdate::checkDaily() {
    check();
    daily_.start();
}

QString AppUpdate::findInstaller() const {
    for (const QString& place : knownPlaces_)
        if (const QFileInfo file(place); file.isFile() && file.isExecutable()) return place;
    return QStandardPaths::findExecutable("morlune-installer", searchPath_);
}

void AppUpdate::check() {
    // One question at a time, and none while the update runs.
    if (asking_ || installing_) return;
    const QString installer = findInstaller();
    if (installer.isEmpty()) return;
    asking_ = run(installer, {"--version"}, answerTime, [this, installer](QProcess& process, bool) {
        asking_ = nullptr;
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return;
        const auto version = installerVersionIn(process.read(longestAnswer).toStdString());
        if (!version || !isNewerVersion(*version, ownVersion_)) return;
        const bool news = installer_.isEmpty() || offeredVersion_ != *version;
        installer_ = installer;
        offeredVersion_ = *version;
        if (news) emit offered();
    });
    asking_->setStandardErrorFile(QProcess::nullDevice());
}

void AppUpdate::install() {
    if (installer_.isEmpty() || installing_) return;
    pending_.clear();
    failedStep_.clear();
    installing_ = run(installer_, {}, installTime,
                      [this](QProcess& process, bool timedOut) { endInstall(process, timedOut); });
    installing_->setProcessEnvironment(installEnvironment());
    // A refusal is one line on standard error: the user reads it with the rest.
    installing_->setProcessChannelMode(QProcess::MergedChannels);
    connect(installing_, &QProcess::readyReadStandardOutput, this,
            [this, process = installing_] { reportLines(*process); });
}

QProcess* AppUpdate::run(const QString& program, const QStringList& arguments,
                         std::chrono::milliseconds atMost,
                         std::function<void(QProcess&, bool timedOut)> ended) {
    auto* process = new QProcess(this);
    process->setProgram(program);
    process->setArguments(arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    auto* limit = new QTimer(process);
    limit->setSingleShot(true);
    connect(limit, &QTimer::timeout, process, &QProcess::kill);
    const auto end = [process, limit, ended] {
        // Started with the process, the limit has gone off only when it ran too long.
        const bool timedOut = !limit->isActive();
        limit->stop();
        ended(*process, timedOut);
        process->deleteLater();
    };
    connect(process, &QProcess::finished, this, end);
    connect(process, &QProcess::errorOccurred, this, [process, end](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) end();
    });
    // Started once the caller has set it up: the event loop runs it.
    QTimer::singleShot(0, process, [process, limit, atMost] {
        limit->start(atMost);
        process->start();
    });
    return process;
}

void AppUpdate::reportLines(QProcess& process) {
    pending_ += QString::fromUtf8(process.readAllStandardOutput());
    qsizetype end;
    while ((end = pending_.indexOf('\n')) >= 0) {
        report(pending_.left(end));
        pending_.remove(0, end + 1);
    }
}

void AppUpdate::report(const QString& line) {
    // "[FAIL] App — Copy failed: No space left on device", one line per step of its report.
    static const QString failedMark = "[FAIL] ";
    if (failedStep_.isEmpty() && line.startsWith(failedMark))
        failedStep_ = line.mid(failedMark.size()).trimmed();
    emit reported(line);
}

void AppUpdate::endInstall(QProcess& process, bool timedOut) {
    installing_ = nullptr;
    if (process.error() == QProcess::FailedToStart)
        return emit failed(QString::fromStdString(
            texts::cannotStartInstaller(process.program().toStdString(), language_)));
    reportLines(process);
    // The last line, when it has no line end.
    if (!pending_.isEmpty()) report(pending_);
    pending_.clear();
    if (timedOut)
        emit failed(QString::fromStdString(texts::installerTookTooLong(language_)));
    else if (process.exitStatus() != QProcess::NormalExit)
        emit failed(QString::fromStdString(texts::installerStopped(language_)));
    else if (process.exitCode() != 0 && !failedStep_.isEmpty())
        emit failed(QString::fromStdString(
            texts::updateFailedBecause(failedStep_.toStdString(), language_)));
    else if (process.exitCode() != 0)
        emit failed(QString::fromStdString(texts::updateFailed(process.exitCode(), language_)));
    else
        emit installed();
}

bool startUpdatedCopy(const QString& program) {
    QProcess next;
    next.setProgram(program);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(startedByUpdate, "1");
    next.setProcessEnvironment(environment);
    return next.startDetached();
}

bool takeStartedByUpdate() {
    const bool started = qEnvironmentVariableIsSet(startedByUpdate);
    qunsetenv(startedByUpdate);
    return started;
}

}  // namespace morlune::tray_app
