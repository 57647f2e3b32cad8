#include "StartAtLogin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdlib>
#include <optional>

#include "contract/DesktopEntry.h"

namespace morlune::tray_app {

namespace {

const QByteArray ownMark = desktop::ownMark;

// The lines of the entry at `path` when it is ours: a plain file, not a link (which could lead
// anywhere), that carries our mark. None otherwise.
std::optional<QList<QByteArray>> ownEntry(const QString& path) {
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isFile()) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QList<QByteArray> lines = file.readAll().split('\n');
    if (!lines.contains(ownMark)) return std::nullopt;
    return lines;
}

// Anything at all at `path`, a dangling link included.
bool isTaken(const QString& path) {
    const QFileInfo info(path);
    return info.isSymLink() || info.exists();
}

QString pathOf(const std::filesystem::path& entry) {
    return QString::fromStdString(entry.string());
}

}  // namespace

StartAtLogin::StartAtLogin(const std::filesystem::path& home)
    : menuEntry_(pathOf(desktop::menuEntry(desktop::dataHome(home, std::getenv("XDG_DATA_HOME"))))),
      autostartEntry_(pathOf(
          desktop::autostartEntry(desktop::configHome(home, std::getenv("XDG_CONFIG_HOME"))))) {}

bool StartAtLogin::isAvailable() const {
    return ownEntry(menuEntry_).has_value();
}

bool StartAtLogin::isOn() const {
    const auto lines = ownEntry(autostartEntry_);
    return lines && !lines->contains(QByteArray(desktop::autostartKey) + "=false");
}

bool StartAtLogin::set(bool on) {
    // An entry the user made under our name, or a link there, is theirs: neither removed nor
    // written over.
    const bool ours = ownEntry(autostartEntry_).has_value();
    if (!on) return !ours || QFile::remove(autostartEntry_);
    if (!ours && isTaken(autostartEntry_)) return false;
    QFile menu(menuEntry_);
    if (!isAvailable() || !menu.open(QIODevice::ReadOnly)) return false;
    QByteArray entry = menu.readAll();
    if (!entry.endsWith('\n')) entry += '\n';
    entry += QByteArray(desktop::autostartKey) + "=true\n";
    QDir().mkpath(QFileInfo(autostartEntry_).absolutePath());
    QSaveFile autostart(autostartEntry_);
    return autostart.open(QIODevice::WriteOnly) && autostart.write(entry) == entry.size() &&
           autostart.commit();
}

}  // namespace morlune::tray_app
