/*
 * Keeps a map of sessions by record name and shows an overview of it in a tray, a window or both.
 * The folder watch wakes the reader, whose updates reach take(), as do those of the followed
 * machines; take() notifies, changes the map and redraws. What the user chooses in a view comes
 * back as a signal to a method here, which acts and then shows the views the resulting state. The
 * offer methods plug in notifications, updates and starting at login later, so the code that uses
 * these checks first whether they are there.
 */
#include "Radar.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QSettings>
#include <QUrl>
#include <algorithm>

#include "HostList.h"
#include "HostTexts.h"
#include "ShellCommand.h"
#include "Texts.h"

namespace morlune::tray_app {

namespace fs = std::filesystem;

namespace {

// These keys are stored in the user's settings file, so renaming one would drop the choice kept
// under the old name.
const QString notifyKey = "notifyWhenNeeded";
const QString keepEndedKey = "forgetEndedAfterHours";

}  // namespace

// The parameter `folder` is moved from, so the reader and the watch take `folder_`, which must
// stay declared before them. Exactly one view is made here, and none is ever taken away, so at
// least one of `tray_` and `window_` is always set; tell() relies on that.
Radar::Radar(fs::path folder, Language language, bool trayAvailable, QObject* parent)
    : QObject(parent),
      folder_(std::move(folder)),
      language_(language),
      reader_(folder_),
      watch_(folder_) {
    if (trayAvailable) {
        tray_ = std::make_unique<TrayRadar>(language);
        connect(tray_.get(), &TrayRadar::openFolderRequested, this, &Radar::openFolder);
        connect(tray_.get(), &TrayRadar::addHostRequested, this, &Radar::addMachine);
        connect(tray_.get(), &TrayRadar::sessionChosen, this, &Radar::openSession);
        connect(tray_.get(), &TrayRadar::quitRequested, qApp, &QCoreApplication::quit);
        connect(tray_.get(), &TrayRadar::aboutToShowMenu, this, &Radar::redraw);
        // The desktop's own settings may have turned it off since.
        connect(tray_.get(), &TrayRadar::aboutToShowMenu, this, &Radar::showStartAtLogin);
        connect(tray_.get(), &TrayRadar::startAtLoginChosen, this, &Radar::chooseStartAtLogin);
        connect(tray_.get(), &TrayRadar::notifyWhenNeededChosen, this,
                &Radar::chooseNotifyWhenNeeded);
        connect(tray_.get(), &TrayRadar::clearEndedRequested, this, &Radar::clearEnded);
        connect(tray_.get(), &TrayRadar::updateRequested, this, &Radar::runUpdate);
        connect(tray_.get(), &TrayRadar::uninstallRequested, &uninstall_, &AppUninstall::request);
    } else {
        makeWindow();
    }
    connect(&watch_, &FolderWatch::changed, &reader_, &FolderReader::read);
    connect(&reader_, &FolderReader::updated, this, &Radar::take);
    connect(&followed_, &FollowedHosts::updated, this, &Radar::take);
    connect(&followed_, &FollowedHosts::changed, this, [this] {
        forgetUnfollowed();
        redraw();
    });
    // Until the first read has finished, take() stores sessions without notifying, so a start does
    // not announce everything that already needed the user. Only this first finish sweeps; after
    // it the tick does.
    connect(&reader_, &FolderReader::finished, this, [this] {
        if (!started_) sweep();
        started_ = true;
    });
    tick_.setInterval(30 * 1000);
    connect(&tick_, &QTimer::timeout, this, &Radar::redraw);
    connect(&tick_, &QTimer::timeout, this, &Radar::sweep);
    tick_.start();
    // Shown at once, and filled in as the folder is read.
    redraw();
    // Asked for last, when every connection is in place, so that no result of the first read is
    // missed.
    reader_.read({.everything = true, .names = {}});
}

// Only makes and connects the window. What the views were told earlier has to be shown to it by
// the caller, as bringForward() does.
void Radar::makeWindow() {
    window_ = std::make_unique<SessionWindow>(language_);
    connect(window_.get(), &SessionWindow::dismissed, this, &Radar::dismiss);
    connect(window_.get(), &SessionWindow::clearEndedRequested, this, &Radar::clearEnded);
    connect(window_.get(), &SessionWindow::updateRequested, this, &Radar::runUpdate);
    connect(window_.get(), &SessionWindow::openFolderRequested, this, &Radar::openFolder);
    connect(window_.get(), &SessionWindow::addHostRequested, this, &Radar::addMachine);
    connect(window_.get(), &SessionWindow::sessionChosen, this, &Radar::openSession);
    connect(window_.get(), &SessionWindow::quitRequested, qApp, &QCoreApplication::quit);
    connect(window_.get(), &SessionWindow::startAtLoginChosen, this, &Radar::chooseStartAtLogin);
    connect(window_.get(), &SessionWindow::notifyWhenNeededChosen, this,
            &Radar::chooseNotifyWhenNeeded);
}

std::vector<RadarView*> Radar::views() {
    std::vector<RadarView*> views;
    if (tray_) views.push_back(tray_.get());
    if (window_) views.push_back(window_.get());
    return views;
}

// A window made this late has missed what the tray was told, so each piece of state is shown to it
// again before it comes up. The notification choice is left out without a notifier, because the
// settings file is only known once there is one.
void Radar::bringForward() {
    if (!window_) {
        makeWindow();
        showStartAtLogin();
        if (notifier_) window_->showNotifyWhenNeeded(notifyingWhenNeeded());
        showUpdateOffer();
        redraw();
    }
    window_->bringForward();
}

void Radar::take(const std::vector<RecordUpdate>& updates) {
    // Has to come before the map changes: nudge() compares each update with the session as it was
    // stored until now.
    if (started_) nudge(updates);
    for (const auto& update : updates) {
        if (update.session)
            sessions_.insert_or_assign(update.name, *update.session);
        else
            sessions_.erase(update.name);
    }
    redraw();
    emit refreshed();
}

void Radar::followHosts(const std::vector<std::string>& hosts, const QString& ssh,
                        const QString& controlPath, Backoff backoff) {
    followed_.follow(hosts, {ssh, controlPath, backoff});
}

void Radar::followHostsFile(const fs::path& file, const QString& ssh, const QString& controlPath,
                            Backoff backoff) {
    followed_.followFile(file, {ssh, controlPath, backoff});
}

void Radar::addMachine() {
    // One dialog at a time: asked again, the one open comes forward.
    if (!addHostDialog_) {
        // The dialog deletes itself when closed, which sets this QPointer back to null, so the
        // next request makes a new one. It gets the window as its parent only while that is
        // visible.
        addHostDialog_ =
            new AddHostDialog(language_, window_ && window_->isVisible() ? window_.get() : nullptr);
        addHostDialog_->setAttribute(Qt::WA_DeleteOnClose);
        connect(addHostDialog_, &AddHostDialog::chosen, this, &Radar::addHost);
    }
    addHostDialog_->show();
    addHostDialog_->raise();
    addHostDialog_->activateWindow();
}

void Radar::addHost(const std::string& host) {
    std::string why;
    switch (followed_.add(host, &why)) {
        case HostAdded::added:
            // Its heading shows, connecting.
            return;
        case HostAdded::alreadyThere:
            return tell(texts::alreadyFollowed(host, language_));
        case HostAdded::tooMany:
            return tell(texts::tooManyHosts(language_));
        case HostAdded::notADestination:
            // Should faultIn() name no fault for a host that was turned down, the text for a wrong
            // character is used.
            return tell(texts::hostFault(faultIn(host).value_or(HostFault::character), language_));
        case HostAdded::failed:
            return tell(texts::cannotAddHost(host, why, language_));
    }
}

// An empty host means this machine, whose sessions stay whatever is followed.
void Radar::forgetUnfollowed() {
    std::erase_if(sessions_, [&](const auto& entry) {
        return !entry.second.host.empty() && !followed_.follows(entry.second.host);
    });
}

void Radar::redraw() {
    std::vector<RecordedSession> sessions;
    sessions.reserve(sessions_.size());
    // These are pointers into the map, not copies, so `sessions_` must not change until the
    // overview is built.
    for (const auto& [name, session] : sessions_) sessions.push_back({&name, &session});
    overview_ = overviewAmong(sessions, clock_(), language_, followed_.standings());
    for (RadarView* view : views()) view->show(overview_);
}

// `stillOver` is put to the record as it is now, not to the copy in the map, so a session that has
// resumed since the last read keeps its record. When nothing was removed the row stays too. The
// caller redraws.
void Radar::forget(const std::string& record,
                   const std::function<bool(const Session&)>& stillOver) {
    // Another machine's records are that machine's: the app only reads them.
    if (const auto session = sessions_.find(record);
        session != sessions_.end() && !session->second.host.empty())
        return;
    // The watch tells of the removal too; the row goes at once all the same.
    if (forgetRecord(folder_, record, stillOver)) sessions_.erase(record);
}

void Radar::dismiss(const std::string& record) {
    forget(record, [now = clock_()](const Session& session) { return hasEnded(session, now); });
    redraw();
}

void Radar::clearEnded() {
    const auto now = clock_();
    // The names are gathered first because forget() erases from the map, which would break a loop
    // running over it.
    std::vector<std::string> ended;
    for (const auto& [record, session] : sessions_)
        if (hasEnded(session, now)) ended.push_back(record);
    for (const auto& record : ended)
        forget(record, [now](const Session& session) { return hasEnded(session, now); });
    redraw();
}

void Radar::sweep() {
    const auto now = clock_();
    // Without a settings file, or without the key in it, the default of 24 hours holds.
    const QVariant hours = settingsFile_.isEmpty()
                               ? QVariant()
                               : QSettings(settingsFile_, QSettings::IniFormat).value(keepEndedKey);
    // Fractions count: 1.5 becomes 90 minutes. Text that is not a number converts to 0, which,
    // like a negative value, ends the sweep below with everything kept.
    const Clock::duration keepFor =
        hours.isValid() ? std::chrono::duration_cast<Clock::duration>(
                              std::chrono::duration<double, std::ratio<3600>>(hours.toDouble()))
                        : keepEndedFor;
    if (keepFor <= Clock::duration::zero()) return;
    std::vector<std::string> forgotten;
    for (const auto& [record, session] : sessions_)
        if (isForgotten(session, now, keepFor)) forgotten.push_back(record);
    for (const auto& record : forgotten)
        forget(record, [now, keepFor](const Session& session) {
            return isForgotten(session, now, keepFor);
        });
    if (!forgotten.empty()) redraw();
}

void Radar::nudge(const std::vector<RecordUpdate>& updates) {
    if (!notifier_ || !notifyingWhenNeeded()) return;
    const auto now = clock_();
    for (const auto& update : updates) {
        if (!update.session || standingOf(*update.session, now) != Standing::needs) continue;
        const auto before = sessions_.find(update.name);
        // Only the change into needing the user is news. A record rewritten while it already said
        // so brings no second notification; one that went on to working, was read so, and then
        // needs the user again does.
        if (before != sessions_.end() && before->second.state == SessionState::needs) continue;
        const Nudge nudge = nudgeFor(*update.session, language_);
        notifier_->notify(nudge.title, nudge.body, update.session->folder, update.session->host);
    }
}

void Radar::offerNotifications(DesktopNotifier* notifier, QString settingsFile) {
    notifier_ = notifier;
    settingsFile_ = std::move(settingsFile);
    connect(notifier_, &DesktopNotifier::clicked, this, &Radar::openSession);
    for (RadarView* view : views()) view->showNotifyWhenNeeded(notifyingWhenNeeded());
}

bool Radar::notifyingWhenNeeded() const {
    // With no choice stored, notifications are on.
    return QSettings(settingsFile_, QSettings::IniFormat).value(notifyKey, true).toBool();
}

void Radar::chooseNotifyWhenNeeded(bool on) {
    // The temporary QSettings writes the value when it is destroyed at the end of this statement,
    // before the views are given what the settings hold.
    QSettings(settingsFile_, QSettings::IniFormat).setValue(notifyKey, on);
    for (RadarView* view : views()) view->showNotifyWhenNeeded(notifyingWhenNeeded());
}

void Radar::offerStartAtLogin(StartAtLogin startAtLogin) {
    startAtLogin_ = std::move(startAtLogin);
    showStartAtLogin();
}

void Radar::showStartAtLogin() {
    if (!startAtLogin_ || !startAtLogin_->isAvailable()) return;
    for (RadarView* view : views()) view->showStartAtLogin(startAtLogin_->isOn());
}

// The views are shown the setting as it stands afterwards, not `on`, so a switch that did not take
// effect turns back.
void Radar::chooseStartAtLogin(bool on) {
    if (startAtLogin_) startAtLogin_->set(on);
    showStartAtLogin();
}

void Radar::offerUpdates(AppUpdate* update, std::function<bool()> restart) {
    update_ = update;
    restart_ = std::move(restart);
    connect(update_, &AppUpdate::offered, this, &Radar::showUpdateOffer);
    connect(update_, &AppUpdate::reported, this, [this](const QString& line) {
        if (window_) window_->reportUpdate(line);
    });
    connect(update_, &AppUpdate::failed, this, [this](const QString& why) {
        updating_ = false;
        showUpdateOffer();
        if (window_) window_->showUpdateFailed(why);
    });
    connect(update_, &AppUpdate::installed, this, [this] {
        // The app quits only once the new copy has started. Otherwise this one stays, and clearing
        // `updating_` lets an update be run again.
        if (restart_()) return QCoreApplication::quit();
        updating_ = false;
        if (window_)
            window_->showUpdateLine(QString::fromStdString(texts::cannotRestart(language_)));
    });
    showUpdateOffer();
}

void Radar::tellUpdated(const std::string& version) {
    bringForward();
    // bringForward() has made the window if there was none, so it can be used without a check.
    window_->showUpdateLine(QString::fromStdString(texts::updated(version, language_)));
}

// An empty version withdraws the offer from the views, which also happens while an update runs.
void Radar::showUpdateOffer() {
    const bool offered = update_ && update_->isOffered() && !updating_;
    for (RadarView* view : views()) view->offerUpdate(offered ? update_->offeredVersion() : "");
}

// Both views can ask for this, so `updating_` turns away a second request while the first runs. It
// is set before the offer is shown again, which withdraws it, and the window is up before the
// install starts, since the reports are shown only there.
void Radar::runUpdate() {
    if (!update_ || !update_->isOffered() || updating_) return;
    updating_ = true;
    showUpdateOffer();
    // Followed where it can be: in the window.
    bringForward();
    window_->showUpdating(update_->offeredVersion());
    update_->install();
}

void Radar::openSession(const std::string& folder, const std::string& host) {
    const auto result = host.empty() ? opener_.open(folder) : opener_.openOn(host, folder);
    switch (result) {
        case SessionOpener::Result::opened:
            return;
        case SessionOpener::Result::commandCopied:
            if (const auto command = remoteShellCommand(host, folder))
                tell(texts::commandCopied(*command, language_));
            return;
        case SessionOpener::Result::folderMissing:
            return tell(texts::folderMissing(folder, language_));
        case SessionOpener::Result::failed:
            return tell(texts::cannotOpen(folder, language_));
    }
}

// The tray branch is reached only with a tray: either there is no window, and then the tray was
// made at the start, or the window is hidden and `tray_` was found set.
void Radar::tell(const std::string& message) {
    // Where the user is looking: the window when it is shown, else the tray.
    if (window_ && (window_->isVisible() || !tray_))
        window_->tell(message);
    else
        tray_->tell(message);
}

void Radar::openFolder() {
    const QString path = QString::fromStdString(folder_.string());
    // The hook makes the folder on its first run; before that there is an empty one to open.
    QDir().mkpath(path);
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace morlune::tray_app
