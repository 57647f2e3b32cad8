#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/InstallerCore.h"
#include "support/TempFolder.h"
#include "support/TestSystem.h"

namespace morlune::test {

// An engine whose home and resources lie in a fresh folder of their own.
struct Sandbox {
    TempFolder temp;
    TestSystem system{temp.path()};
    InstallerCore core{InstallPaths{temp / "Applications", temp / "home", true}, system};

    fs::path home() const { return core.paths.home; }
    fs::path payload() const { return *system.resources / "vscode-extension"; }
};

// The names in a folder, sorted; empty when it cannot be listed.
inline std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error))
        names.insert(entry->path().filename().string());
    return names;
}

// Every item below a folder by its relative path: a file with its content, a folder as "/".
inline std::map<std::string, std::string> treeOf(const fs::path& folder) {
    std::map<std::string, std::string> tree;
    std::error_code error;
    for (fs::recursive_directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error))
        tree[fs::relative(entry->path(), folder).string()] =
            entry->is_directory() ? "/" : readFile(entry->path());
    return tree;
}

}  // namespace morlune::test
