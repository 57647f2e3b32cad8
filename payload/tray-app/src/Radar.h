#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AddHostDialog.h"
#include "AppUninstall.h"
#include "AppUpdate.h"
#include "DesktopNotifier.h"
#include "FolderReader.h"
#include "FolderWatch.h"
#include "FollowedHosts.h"
#include "Language.h"
#include "Overview.h"
#include "SessionOpener.h"
#include "SessionWindow.h"
#include "StartAtLogin.h"
#include "TrayRadar.h"

namespace morlune::tray_app {

// The app: keeps the sessions of the state folder in view, in the tray where the desktop has
// one and in a window where it has none or the user asked for it. Only the records that changed are
// read, on a thread of its own; the ages shown move on with a slow clock tick that reads nothing.
class Radar : public QObject {
    Q_OBJECT

  public:
    Radar(std::filesystem::path folder, Language language, bool trayAvailable,
          QObject* parent = nullptr);

    const Overview& overview() const { return overview_; }
    // Every session as read so far, by the name of its record.
    const std::map<std::string, Session>& sessions() const { return sessions_; }
    // The views: the tray where the desktop has one; the window where it has none, and once
    // the app was brought forward.
    TrayRadar* tray() { return tray_.get(); }
    SessionWindow* window() { return window_.get(); }
    // Offers starting at login, where the app is installed.
    void offerStartAtLogin(StartAtLogin startAtLogin);
    // Opens the sessions the user chooses with `opener` (by default, in the desktop's handler).
    void openSessionsWith(SessionOpener opener) { opener_ = std::move(opener); }
    // Tells the user through `notifier` when a session comes to need them, unless they turned
    // that off; the choice is kept in `settingsFile`.
    void offerNotifications(DesktopNotifier* notifier, QString settingsFile);
    // Offers the updates `update` finds; the user's choice runs one, follows it in the window
    // and, once it installed, calls `restart`, which starts the new copy: the app then quits, or
    // stays and says so when that failed. A failure says why, with the installer's report to
    // disclose.
    void offerUpdates(AppUpdate* update, std::function<bool()> restart);
    // The new copy, started by the update: its window says the update to `version` is done.
    void tellUpdated(const std::string& version);
    // Runs the update on offer.
    void runUpdate();
    // Opens a session's working folder on its machine ("" for this one), or tells the user why
    // not.
    void openSession(const std::string& folder, const std::string& host = "");
    // Forgets the session of the record `record` when it has ended: its record goes.
    void dismiss(const std::string& record);
    // Forgets every session that has ended.
    void clearEnded();
    // Forgets, by themselves, the records of sessions that ended longer ago than the user keeps
    // them (`forgetEndedAfterHours` in the settings, one day unless set; 0 keeps them). Done
    // once the folder is first read, and then with every tick of the slow clock.
    void sweep();
    // Follows the sessions of these other machines too, each through one `ssh` (the program run)
    // whose control sockets go to `controlPath`; a machine followed already goes on as it was,
    // one no longer named goes with its sessions.
    void followHosts(const std::vector<std::string>& hosts, const QString& ssh,
                     const QString& controlPath, Backoff backoff = {});
    const std::vector<std::unique_ptr<RemoteHost>>& remoteHosts() const {
        return followed_.hosts();
    }
    // Follows the machines the hosts file `file` names (see `hostsIn`), as it is now and as it
    // changes, through `ssh` as above.
    void followHostsFile(const std::filesystem::path& file, const QString& ssh,
                         const QString& controlPath, Backoff backoff = {});
    // Asks the user for a machine to follow, and adds it to the hosts file followed.
    void addMachine();
    // Adds `host` to the hosts file followed and follows it at once, or tells the user why not.
    void addHost(const std::string& host);
    // The time every age and sweep is reckoned from; the system clock unless told otherwise.
    void useClock(std::function<Clock::time_point()> clock) { clock_ = std::move(clock); }

    // Shows the window, made first where the tray served alone, and raises it: a later start of
    // the app asks for it.
    void bringForward();

  signals:
    // What was read was shown.
    void refreshed();

  private:
    void makeWindow();
    std::vector<RadarView*> views();
    void tell(const std::string& message);
    void take(const std::vector<RecordUpdate>& updates);
    void redraw();
    // The sessions of a machine no longer followed go with it.
    void forgetUnfollowed();
    void openFolder();
    void showStartAtLogin();
    void chooseStartAtLogin(bool on);
    void chooseNotifyWhenNeeded(bool on);
    bool notifyingWhenNeeded() const;
    void showUpdateOffer();
    // Removes the record when what it says now passes `stillOver`, and the session with it.
    void forget(const std::string& record, const std::function<bool(const Session&)>& stillOver);
    // Tells the user about the sessions among `updates` that have just come to need them.
    void nudge(const std::vector<RecordUpdate>& updates);

    std::filesystem::path folder_;
    Language language_;
    AppUninstall uninstall_{language_};
    // The sessions by the name of their record.
    std::map<std::string, Session> sessions_;
    Overview overview_;
    FollowedHosts followed_;
    std::unique_ptr<TrayRadar> tray_;
    std::unique_ptr<SessionWindow> window_;
    QPointer<AddHostDialog> addHostDialog_;
    FolderReader reader_;
    FolderWatch watch_;
    QTimer tick_;
    std::function<Clock::time_point()> clock_ = &Clock::now;
    std::optional<StartAtLogin> startAtLogin_;
    SessionOpener opener_;
    DesktopNotifier* notifier_ = nullptr;
    AppUpdate* update_ = nullptr;
    std::function<bool()> restart_;
    bool updating_ = false;
    QString settingsFile_;
    // The first read is done: what needed the user before the app started is not news.
    bool started_ = false;
};

}  // namespace morlune::tray_app
