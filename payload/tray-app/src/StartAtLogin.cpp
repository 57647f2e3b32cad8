#include "StartAtLogin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdlib>
#include <optional>

namespace morlune::tray_app {

namespace {

const QByteArray ownMark = "X-Morlune-Installed=true";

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

// The desktop's folder that `variable` names when it holds an absolute path, where the installer
// also looks, else the usual one under the home.
std::filesystem::path desktopFolder(const char* variable, const std::filesystem::path& usual) {
    const char* value = std::getenv(variable);
    return value && *value == '/' ? std::filesystem::path(value) : usual;
}

QString entryIn(const std::filesystem::path& folder) {
    return QString::fromStdString((folder / "morlune.desktop").string());
}

}  // namespace

StartAtLogin::StartAtLogin(const std::filesystem::path& home)
    : menuEntry_(
          entryIn(desktopFolder("XDG_DATA_HOME", home / ".local" / "share") / "applications")),
      autostartEntry_(entryIn(desktopFolder("XDG_CONFIG_HOME", home / ".config") / "autostart")) {}

bool StartAtLogin::isAvailable() const {
    return ownEntry(menuEntry_).has_value();
}

bool StartAtLogin::isOn() const {
    const auto lines = ownEntry(autostartEntry_);
    return lines && !lines->contains("X-GNOME-Autostart-enabled=false");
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
    entry += "X-GNOME-Autostart-enabled=true\n";
    QDir().mkpath(QFileInfo(autostartEntry_).absolutePath());
    QSaveFile autostart(autostartEntry_);
    return autostart.open(QIODevice::WriteOnly) && autostart.write(entry) == entry.size() &&
           autostart.commit();
}

}  // namespace morlune::tray_app
