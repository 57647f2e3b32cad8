#pragma once

#include <string>
#include <vector>

#include "contract/Editors.h"
#include "domain/StepContext.h"
#include "domain/StepResult.h"
#include "domain/Uninstalled.h"

namespace morlune {

// The extensions step's result, and which editors got the extension: the window asks the user
// to reload those.
struct ExtensionsResult : StepResult {
    std::vector<std::string> editors{};  // display names, in the order of `editors()`
};

// How the extension stands in one editor, found by reading only.
struct EditorState {
    std::string displayName;
    bool present = false;                  // the editor's folder is there, so the step serves it
    std::optional<std::string> version{};  // of the copy in its extensions folder
    bool listed = false;                   // its index lists that copy
    bool current = false;                  // the copy is the carried one, listed, file for file

    // As an install leaves it.
    bool inPlace() const { return !present || current; }
};

// The `extensions` step: a copy of the editor extension in every editor found under the home
// folder, listed in that editor's index; and taking those copies out again.
class ExtensionsStep {
  public:
    explicit ExtensionsStep(StepContext context) : context_(std::move(context)) {}

    ExtensionsResult install();
    // Removes the index entries of the extension and of its predecessor's from each editor, and
    // then their copies; where the index cannot be rewritten, the copies it lists stay. Names
    // "editor extension" when a copy or an entry was there.
    Uninstalled uninstall();
    // The folders and indexes an install makes where they are missing, in each editor present:
    // its extensions folder, the copy's folder (and, when it is new, the one it is made in) and
    // extensions.json.
    std::vector<fs::path> expectedCreations() const;
    // The user's config files an install rewrites: each editor's extensions.json.
    static std::vector<fs::path> configFiles(const InstallPaths& paths);
    // Every folder a run over `paths` writes into or deletes from, and the files of the user's
    // that it rewrites, whether or not they are there yet.
    static std::vector<fs::path> placesReached(System& system, const InstallPaths& paths);
    // The folders where a run killed mid-write may have left its temporary files.
    static std::vector<fs::path> leftoverFolders(System& system, const InstallPaths& paths);
    // Each editor the step knows, in the order of `editors()`; changes nothing.
    std::vector<EditorState> inspect();

  private:
    // True when `destination` holds exactly the copied files of `payload`, modes included.
    bool holdsCopy(const fs::path& destination, const fs::path& payload);
    // Replaces older copies in `extensions` with the payload's files and lists the new copy.
    // None when the copy went in; else why not.
    std::optional<Text> installInto(const fs::path& extensions, const fs::path& payload,
                                    const std::string& version);
    std::optional<std::string> extensionVersion(const fs::path& from) const;

    StepContext context_;
};

}  // namespace morlune
