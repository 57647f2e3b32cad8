/*
 * Shows an Overview as a tray icon, its tooltip and its menu, and passes the user's choices on as
 * signals without acting on them. Each show() empties the menu and builds it anew, while the fixed
 * entries are members that keep their text, tick and connections throughout. Entries that depend
 * on the setup start hidden and appear once the matching call, such as offerUpdate, is made.
 */
#include "TrayRadar.h"

#include <QCursor>

#include "HostTexts.h"
#include "RadarIcon.h"
#include "Texts.h"

namespace morlune::tray_app {

namespace {

// A menu reads "&" as the mark of a shortcut letter; a folder named "R&D" must show as it is.
QString menuText(const std::string& text) {
    return QString::fromStdString(text).replace('&', "&&");
}

}  // namespace

TrayRadar::TrayRadar(Language language, QObject* parent)
    : QObject(parent),
      language_(language),
      startAtLogin_(menuText(texts::startAtLogin(language))),
      notifyWhenNeeded_(menuText(texts::notifyWhenNeeded(language))),
      openFolder_(menuText(texts::openSessionsFolder(language))),
      addHost_(menuText(texts::addMachine(language))),
      clearEnded_(menuText(texts::clearFinished(language))),
      uninstall_(menuText(texts::uninstallMorlune(language))),
      quit_(menuText(texts::quit(language))) {
    // Only where the app was installed into the application menu is there an entry to start.
    startAtLogin_.setCheckable(true);
    startAtLogin_.setVisible(false);
    // setChecked, as used in showStartAtLogin, does not emit `triggered`, so showing a state is
    // not taken for the user's choice. The same holds for notifyWhenNeeded_ below.
    connect(&startAtLogin_, &QAction::triggered, this, &TrayRadar::startAtLoginChosen);
    notifyWhenNeeded_.setCheckable(true);
    notifyWhenNeeded_.setVisible(false);
    connect(&notifyWhenNeeded_, &QAction::triggered, this, &TrayRadar::notifyWhenNeededChosen);
    connect(&openFolder_, &QAction::triggered, this, &TrayRadar::openFolderRequested);
    connect(&addHost_, &QAction::triggered, this, &TrayRadar::addHostRequested);
    connect(&clearEnded_, &QAction::triggered, this, &TrayRadar::clearEndedRequested);
    update_.setVisible(false);
    connect(&update_, &QAction::triggered, this, &TrayRadar::updateRequested);
    connect(&uninstall_, &QAction::triggered, this, &TrayRadar::uninstallRequested);
    connect(&quit_, &QAction::triggered, this, &TrayRadar::quitRequested);
    connect(&menu_, &QMenu::aboutToShow, this, &TrayRadar::aboutToShowMenu);
    // Some trays send a left click as an activation and open no menu of their own.
    connect(&tray_, &QSystemTrayIcon::activated, this, [this](auto reason) {
        if (reason == QSystemTrayIcon::Trigger) menu_.popup(QCursor::pos());
    });
    tray_.setContextMenu(&menu_);
}

void TrayRadar::show(const Overview& overview) {
    // look_ is empty at first, so the first call always sets an icon; later ones do so only when
    // the look changes.
    if (look_ != overview.look) {
        tray_.setIcon(radarIcon(overview.look));
        look_ = overview.look;
    }
    tray_.setToolTip(QString::fromStdString(overview.summary));

    // Deletes the session entries the menu made itself. The member actions are not its children,
    // so they are only taken out and can be added again below.
    menu_.clear();
    auto heading = overview.headings.begin();
    const auto headUpTo = [&](size_t line) {
        for (; heading != overview.headings.end() && heading->firstLine <= line; ++heading)
            menu_.addSection(menuText(heading->text));
    };
    for (size_t i = 0; i < overview.lines.size(); ++i) {
        const SessionLine& line = overview.lines[i];
        headUpTo(i);
        QAction* entry = menu_.addAction(standingDot(line.standing), menuText(line.text));
        entry->setToolTip(QString::fromStdString(line.prompt));
        // Path and host are captured by copy, because `overview` may be gone by the time of the
        // click.
        connect(entry, &QAction::triggered, this,
                [this, path = line.path, host = line.host] { emit sessionChosen(path, host); });
    }
    // Adds the headings that stand after the last line, such as that of a closing group with no
    // sessions.
    headUpTo(overview.lines.size());
    if (!overview.note.empty()) menu_.addAction(menuText(overview.note))->setEnabled(false);
    menu_.addSeparator();
    menu_.addAction(&startAtLogin_);
    menu_.addAction(&notifyWhenNeeded_);
    menu_.addAction(&openFolder_);
    menu_.addAction(&addHost_);
    clearEnded_.setVisible(overview.ended > 0);
    menu_.addAction(&clearEnded_);
    menu_.addAction(&update_);
    menu_.addAction(&uninstall_);
    menu_.addAction(&quit_);
    tray_.show();
}

void TrayRadar::tell(const std::string& message) {
    tray_.showMessage("Morlune", QString::fromStdString(message), QSystemTrayIcon::Warning);
}

void TrayRadar::showNotifyWhenNeeded(bool on) {
    notifyWhenNeeded_.setChecked(on);
    notifyWhenNeeded_.setVisible(true);
}

void TrayRadar::offerUpdate(const std::string& version) {
    update_.setText(menuText(texts::updateTo(version, language_)));
    // An empty version takes the offer back.
    update_.setVisible(!version.empty());
}

void TrayRadar::showStartAtLogin(bool on) {
    startAtLogin_.setChecked(on);
    startAtLogin_.setVisible(true);
}

}  // namespace morlune::tray_app
