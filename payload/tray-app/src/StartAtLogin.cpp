#include "StartAtLogin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdlib>

namespace morlune::tray_app {

namespace {

const QByteArray ownMark = "X-Morlune-Installed=true";

QList<QByteArray> linesOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().split('\n');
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
    if (!entry.endsWith('\n')) entry += '\n';
    entry += "X-GNOME-Autostart-enabled=true\n";
    QDir().mkpath(QFileInfo(autostartEntry_).absolutePath());
    QSaveFile autostart(autostartEntry_);
    return autostart.open(QIODevice::WriteOnly) && autostart.write(entry) == entry.size() &&
           autostart.commit();
}

}  // namespace morlune::tray_app
