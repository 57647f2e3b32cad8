/*
 * Opens a session's folder by trying the wired editor's launcher first and falling back when there
 * is none or it does not start: to the desktop's handler for a local folder, to a command on the
 * clipboard for a remote one.
 */
#include "SessionOpener.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QProcess>
#include <QUrl>
#include <cstdlib>

#include "ShellCommand.h"
#include "WiredEditor.h"

namespace morlune::tray_app {

namespace fs = std::filesystem;

SessionOpener::Result SessionOpener::open(const std::string& folder) const {
    std::error_code error;
    // With the error code, a folder that cannot be looked up counts as missing instead of
    // throwing.
    if (!folder.starts_with('/') || !fs::is_directory(folder, error)) return Result::folderMissing;
    const QString path = QString::fromStdString(folder);
    // getenv gives null for an unset PATH, which must not become a string.
    const char* searchPath = std::getenv("PATH");
    if (!home_.empty())
        if (const auto launcher = wiredEditor(home_, searchPath ? searchPath : ""))
            if (QProcess::startDetached(QString::fromStdString(launcher->string()), {path}))
                return Result::opened;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path)) ? Result::opened : Result::failed;
}

SessionOpener::Result SessionOpener::openOn(const std::string& host,
                                            const std::string& folder) const {
    // Built before the editor is tried, since having no command also rules out opening the folder
    // there.
    const auto command = remoteShellCommand(host, folder);
    if (!command) return Result::failed;
    const char* searchPath = std::getenv("PATH");
    if (!home_.empty())
        if (const auto launcher = wiredEditor(home_, searchPath ? searchPath : "");
            launcher && launcher->filename() == "code" &&
            QProcess::startDetached(QString::fromStdString(launcher->string()),
                                    {"--remote", QString::fromStdString("ssh-remote+" + host),
                                     QString::fromStdString(folder)}))
            return Result::opened;
    // Nothing has been opened at this point, hence a result of its own.
    QGuiApplication::clipboard()->setText(QString::fromStdString(*command));
    return Result::commandCopied;
}

}  // namespace morlune::tray_app
