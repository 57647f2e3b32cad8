#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <chrono>
#include <functional>
#include <string>

#include "Language.h"

namespace morlune::tray_app {

// Keeps the app as current as the installer the system carries: asks that installer for its
// version (at start and once a day) and, when it is newer than the app, offers the update;
// the update is that installer run without a window for this user, into their own home. Only
// the user's click runs it. Nothing here waits: the installer's answers come as signals.
class AppUpdate : public QObject {
    Q_OBJECT

  public:
    // The installer is the first executable of `knownPlaces` (where the package puts it), else
    // "morlune-installer" in one of the folders of `searchPath`.
    AppUpdate(QStringList knownPlaces, QStringList searchPath, std::string ownVersion,
              Language language, QObject* parent = nullptr);

    // Asks now and then every day.
    void checkDaily();
    // Asks the installer for its version; `offered` follows when it is newer than the app. An
    // installer that is missing, fails, says something else or takes too long offers nothing.
    void check();
    bool isChecking() const { return asking_ != nullptr; }
    bool isOffered() const { return !installer_.isEmpty(); }
    // The version on offer, "" while there is none.
    const std::string& offeredVersion() const { return offeredVersion_; }
    // Runs the offered installer; its report comes line by line as `reported`, then `installed`
    // or `failed`.
    void install();

    // How long an installer may take to answer, and to install.
    std::chrono::milliseconds answerTime{5000};
    std::chrono::milliseconds installTime{120000};

  signals:
    void offered();
    void reported(const QString& line);
    void installed();
    // Why the update did not happen, in one sentence: the first step the installer reported
    // failed, else how it ended. The offer stands, to try again.
    void failed(const QString& why);

  private:
    QString findInstaller() const;
    // A run of `program` with `arguments` as an argument vector, killed when it runs longer
    // than `atMost`; `ended` is called once, when it has exited (or was killed for its time) or
    // could not start. The process goes with the event loop afterwards.
    QProcess* run(const QString& program, const QStringList& arguments,
                  std::chrono::milliseconds atMost,
                  std::function<void(QProcess&, bool timedOut)> ended);
    // Tells the complete lines the installer wrote since the last call.
    void reportLines(QProcess& process);
    void report(const QString& line);
    void endInstall(QProcess& process, bool timedOut);

    QStringList knownPlaces_;
    QStringList searchPath_;
    std::string ownVersion_;
    Language language_;
    QTimer daily_;
    // The installer that offered the update, and its version.
    QString installer_;
    std::string offeredVersion_;
    QProcess* asking_ = nullptr;
    QProcess* installing_ = nullptr;
    // The partial line the installer wrote last, and the first step it reported failed.
    QString pending_;
    QString failedStep_;
};

// Starts `program`, the copy an update has just installed, marked so that it says the update is
// done; false when it could not be started.
bool startUpdatedCopy(const QString& program);
// Whether this copy was started by an update. The mark is taken: a second call, and what the app
// starts, no longer see it.
bool takeStartedByUpdate();

}  // namespace morlune::tray_app
