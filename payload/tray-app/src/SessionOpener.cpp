#include "SessionOpener.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>
#include <cstdlib>

#include "WiredEditor.h"

namespace morlune::tray_app {

namespace fs = std::filesystem;

SessionOpener::Result SessionOpener::open(const std::string& folder) const {
    std::error_code error;
    if (!folder.starts_with('/') || !fs::is_directory(folder, error)) return Result::folderMissing;
    const QString path = QString::fromStdString(folder);
    const char* searchPath = std::getenv("PATH");
    if (!home_.empty())
        if (const auto launcher = wiredEditor(home_, searchPath ? searchPath : ""))
            if (QProcess::startDetached(QString::fromStdString(launcher->string()), {path}))
                return Result::opened;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path)) ? Result::opened : Result::failed;
}

}  // namespace morlune::tray_app
