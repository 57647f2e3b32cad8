#include "app/Arguments.h"

#include "install/Language.h"

namespace morlune {

Result<Request> readArguments(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return Request::run;
    const std::string& first = arguments.front();
    if (arguments.size() == 1 && (first == "--help" || first == "-h")) return Request::help;
    if (arguments.size() == 1 && first == "--version") return Request::version;
    const std::string& unknown =
        first == "--help" || first == "-h" || first == "--version" ? arguments[1] : first;
    return Status::failure(
        EINVAL, localized("morlune-installer：不认识的参数 “" + unknown +
                              "”；什么都没有改动。用法见 morlune-installer --help",
                          "morlune-installer: unknown argument \"" + unknown +
                              "\"; nothing was done. See morlune-installer --help"));
}

std::string usage() {
    return localized(
        "用法：morlune-installer [--help | --version]\n"
        "\n"
        "为运行它的用户安装 Morlune：把应用放进应用程序文件夹，把状态钩子接入\n"
        "Claude Code 的 ~/.claude/settings.json（有 Codex 时也接入 ~/.codex/hooks.json），\n"
        "并把扩展复制到 VS Code、Cursor 和 Windsurf。不带参数时打开一个小窗口。\n"
        "\n"
        "环境变量：\n"
        "  MORLUNE_INSTALL_HEADLESS=1         不开窗口，打印文字报告\n"
        "  MORLUNE_INSTALL_ACTION=uninstall   （无窗口时）卸载\n"
        "  MORLUNE_INSTALL_REPORT=text|json   报告的格式\n"
        "  MORLUNE_INSTALL_DRYRUN=1           只说会改动什么，什么都不改\n"
        "  MORLUNE_INSTALL_ROOT=<文件夹>      沙盒：一切都写进这个文件夹\n"
        "  MORLUNE_INSTALL_DUMPLAYOUT=1       打印窗口的布局报告\n"
        "\n"
        "退出状态：0 成功，1 某一步失败或卸载有残留，2 拒绝运行（什么都没有改动）。\n"
        "详见 man morlune-installer。\n",
        "Usage: morlune-installer [--help | --version]\n"
        "\n"
        "Installs Morlune for the user who runs it: puts the app into the applications folder,\n"
        "wires its status hook into Claude Code's ~/.claude/settings.json (and Codex's\n"
        "~/.codex/hooks.json where Codex is present), and copies its extension into VS Code,\n"
        "Cursor and Windsurf. Without arguments it opens a small window.\n"
        "\n"
        "Environment:\n"
        "  MORLUNE_INSTALL_HEADLESS=1         run without a window, print a plain-text report\n"
        "  MORLUNE_INSTALL_ACTION=uninstall   (headless) take everything out again\n"
        "  MORLUNE_INSTALL_REPORT=text|json   the report's form\n"
        "  MORLUNE_INSTALL_DRYRUN=1           only tell what would change; change nothing\n"
        "  MORLUNE_INSTALL_ROOT=<folder>      sandbox: write everything into this folder\n"
        "  MORLUNE_INSTALL_DUMPLAYOUT=1       print the window's layout report\n"
        "\n"
        "Exit status: 0 success, 1 a step failed or the uninstall left something, 2 refused\n"
        "(nothing was changed).\n"
        "More in man morlune-installer.\n");
}

std::string versionLine() {
    return std::string("morlune-installer ") + MORLUNE_VERSION + "\n";
}

}  // namespace morlune
