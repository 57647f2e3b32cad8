#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/InstallPaths.h"
#include "engine/StepResult.h"
#include "engine/System.h"

namespace morlune {

// One event of an agent's hook table and the state the status hook reports for it.
struct HookRow {
    std::string event;
    std::string arg;
};

// An agent config document as loaded: its top-level object, and a note for the user when the
// file could not be parsed and was copied aside.
struct ConfigDocument {
    nlohmann::json root = nlohmann::json::object();
    std::optional<std::string> backupNote;
};

// The outcome of wiring one agent: whether it worked, and a line for the user.
struct SettingsWiring {
    bool ok;
    std::string note;
};
struct CodexWiring {
    CodexOutcome outcome;
    std::string note;
};

// A code editor that can receive the extension: its folder under the home folder and its name.
struct Editor {
    std::string folder;
    std::string displayName;
};

// An extension folder to list in an editor's extension index.
struct IndexEntry {
    std::string id;
    std::string version;
    fs::path dir;
};

// The install engine. It runs the three install steps in order and the uninstall, and reaches
// the machine only through its System. Each step's members live in the file named after it.
class InstallerCore {
  public:
    explicit InstallerCore(System& system = System::real());
    InstallerCore(InstallPaths paths, System& system = System::real());

    const InstallPaths paths;

    // Runs app, hooks and extensions in this order, calling `progress` just before each one.
    std::vector<StepResult> install(const std::function<void(InstallStep)>& progress);
    // Removes everything an install put on the machine; names what it found, in order.
    std::vector<std::string> uninstall();
    bool isAlreadyInstalled();

    // The app's bundle identifier, fixed at build time.
    static const std::string& appBundleIdentifier();
    // True for the app's own identifier and for those of its builds and its predecessor.
    static bool isAppIdentifier(const std::string& identifier);

    // --- The app step (AppInstall.cpp) ---------------------------------------------------
    std::optional<fs::path> payloadApp();
    StepResult installApp();
    void quitRunningApp();
    void stripQuarantine(const fs::path& at);

    // --- Accessibility (Accessibility.cpp) -----------------------------------------------
    void resetAccessibilityIfSignatureChanged(const fs::path& against);
    std::optional<std::string> designatedRequirement(const fs::path& of);
    void resetAccessibility(const std::string& bundleIdentifier);

    // --- The predecessor app (LegacyRetirement.cpp) --------------------------------------
    void retireLegacyInstall();
    // The hook scripts the predecessor put in ~/.claude/hooks.
    static const std::vector<std::string>& legacyHookScripts();

    // --- The hooks step (HookScripts.cpp) and the agents' wiring (src/wiring) -------------
    StepResult installHooks();
    // The scripts the hooks step puts in ~/.claude/hooks, the status hook first.
    static const std::vector<std::string>& hookScripts();
    SettingsWiring wireSettings();
    CodexWiring wireCodex(const fs::path& from);
    // Fails only when the file exists but cannot be read, or when an unparsable file could not
    // be copied aside; then nothing may be written over it.
    Result<ConfigDocument> loadConfig(const fs::path& at);
    static nlohmann::json mergeWiring(nlohmann::json table, const std::vector<HookRow>& rows,
                                      const std::string& command);
    bool unwireConfig(const fs::path& at);
    static const std::vector<HookRow>& wiring();
    static const std::vector<HookRow>& codexWiring();

    // --- The extensions step (src/extension) ---------------------------------------------
    static const std::vector<Editor>& editors();
    // True for a folder, in an editor's extensions folder, that holds a copy of the extension
    // or of its predecessor's.
    static bool isExtensionCopy(const std::string& folderName);
    std::optional<fs::path> payloadExtension();
    std::optional<std::string> extensionVersion(const fs::path& from);
    StepResult installExtensions();
    bool reindexExtensions(const fs::path& in, const std::optional<IndexEntry>& add);

  private:
    // The item of the installer's payload with this name; none when it is not there.
    std::optional<fs::path> payloadItem(const std::string& name);

    System& system_;
};

}  // namespace morlune
