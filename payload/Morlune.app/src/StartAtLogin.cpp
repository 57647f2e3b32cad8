/*
 * Turns start at login on by copying the app's menu entry into the autostart folder, and off by
 * removing that copy. The copy keeps the line `ownMark`, by which `isOn` and a later `set(false)`
 * recognise it. Nothing but the two paths is remembered, so each call reads the files afresh, and
 * an unreadable file counts as one without the mark.
 */
#include "StartAtLogin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace morlune::radar {

namespace {

const QByteArray ownMark = "X-Morlune-Installed=true";

QList<QByteArray> linesOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().split('\n');
}

}  // namespace

StartAtLogin::StartAtLogin(const std::filesystem::path& home)
    : menuEntry_(QString::fromStdString(
          (home / ".local" / "share" / "applications" / "morlune.desktop").string())),
      autostartEntry_(
          QString::fromStdString((home / ".config" / "autostart" / "morlune.desktop").string())) {}

bool StartAtLogin::isAvailable() const {
    return linesOf(menuEntry_).contains(ownMark);
}

bool StartAtLogin::isOn() const {
    const auto lines = linesOf(autostartEntry_);
    return lines.contains(ownMark) && !lines.contains("X-GNOME-Autostart-enabled=false");
}

bool StartAtLogin::set(bool on) {
    if (!on) {
        // An entry the user made under our name is theirs to remove.
        if (!linesOf(autostartEntry_).contains(ownMark)) return true;
        return QFile::remove(autostartEntry_);
    }
    QFile menu(menuEntry_);
    if (!isAvailable() || !menu.open(QIODevice::ReadOnly)) return false;
    QByteArray entry = menu.readAll();
    // Without this line break the added key would run on from an unterminated last line.
    if (!entry.endsWith('\n')) entry += '\n';
    entry += "X-GNOME-Autostart-enabled=true\n";
    QDir().mkpath(QFileInfo(autostartEntry_).absolutePath());
    // Written to a temporary file that `commit` renames into place, so a failed write leaves the
    // previous entry as it was.
    QSaveFile autostart(autostartEntry_);
    return autostart.open(QIODevice::WriteOnly) && autostart.write(entry) == entry.size() &&
           autostart.commit();
}

}  // namespace morlune::radar
