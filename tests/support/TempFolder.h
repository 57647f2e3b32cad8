#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace morlune::test {

namespace fs = std::filesystem;

// A fresh folder for one test, removed with everything in it afterwards. Its name holds a space,
// a quote and non-ASCII letters, as users' paths do.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const fs::path& path() const { return path_; }
    fs::path operator/(const fs::path& relative) const { return path_ / relative; }

  private:
    fs::path path_;
};

// Small file helpers for arranging and checking a test's folder.
void writeFile(const fs::path& path, const std::string& content);  // creates parent folders
std::string readFile(const fs::path& path);                        // "" when unreadable
fs::perms modeOf(const fs::path& path);
// Sets or clears the immutable flag (chattr +i), which stops even root from changing `path`.
// Returns false when the file system refuses.
bool setImmutable(const fs::path& path, bool immutable);
// The names in a folder, sorted; empty when it cannot be listed.
std::vector<std::string> namesIn(const fs::path& folder);
// Every item below a folder by its relative path: a file with its content, a folder as "/".
std::map<std::string, std::string> treeOf(const fs::path& folder);
// Lays out a minimal app bundle with this identifier (none: no CFBundleIdentifier key).
void makeBundle(const fs::path& bundle, const std::string& identifier,
                const std::string& executable = "app");

}  // namespace morlune::test
