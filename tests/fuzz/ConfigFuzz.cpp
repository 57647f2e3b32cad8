// An agent config file of any content through load, merge, save and unwire: no crash, nothing
// lost without a backup, a success that is one, and a merge that changes nothing the second time.
#include <cstdint>
#include <fstream>

#include "FuzzCheck.h"
#include "domain/Json.h"
#include "support/HookEntries.h"
#include "support/RealSystem.h"
#include "steps/hooks/HookTable.h"
#include "steps/hooks/SettingsWiring.h"
#include "steps/hooks/Unwiring.h"

using namespace morlune;
using morlune::fuzz::require;
using morlune::test::entriesRunning;

namespace {

// Only a sibling named after the file plus ".bak-" that holds exactly these bytes counts, so a
// backup of some other state proves nothing.
bool backedUp(const fs::path& file, const std::string& bytes) {
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        if (!entry.path().filename().string().starts_with(file.filename().string() + ".bak-"))
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        if (std::string(std::istreambuf_iterator<char>(in), {}) == bytes) return true;
    }
    return false;
}

std::string contentOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const fs::path root = fuzz::scratchFolder();
    // The scratch folder serves every input of the process. Without this, a backup left by an
    // earlier input could pass for one of this input.
    fs::remove_all(root / "home");
    const StepContext context{InstallPaths{root / "Applications", root / "home", true},
                              test::realSystem()};
    const fs::path settings = context.paths.settings();
    fs::create_directories(settings.parent_path());
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the wiring reads it.
    std::ofstream(settings, std::ios::binary) << bytes;

    // The merge is tried on its own first, apart from the file handling, and only for input that
    // is a JSON object.
    const auto parsed = parseJson(bytes);
    if (parsed && parsed->is_object()) {
        const nlohmann::json table = hookTableOf(*parsed);
        const std::string command = "~/.claude/hooks/morlune-status.sh";
        const auto once = mergeWiring(table, claudeHookRows(), command);
        require(mergeWiring(once, claudeHookRows(), command) == once,
                "a second merge changes nothing");
    }

    const SettingsWiring wired = wireSettings(context);
    const std::string after = contentOf(settings);
    const auto written = parseJson(after);
    if (wired.ok) {
        require(written && written->is_object() && (*written)["hooks"].is_object(),
                "a wired file holds a hook table");
        // A lower bound: one entry for each row is needed, and more are accepted.
        require(entriesRunning(*written, settingsOwnCommands()) >= claudeHookRows().size(),
                "every event runs the status hook");
        // An empty file has nothing to lose. Any other input without a backup must have been an
        // object that can be written back exactly, and only own entries may be gone from it.
        if (!bytes.empty() && !backedUp(settings, bytes))
            require(parsed && parsed->is_object() && writesBackExactly(bytes) &&
                        !dropsMoreThanOwnEntries(*parsed, *written, settingsOwnCommands()),
                    "only exact own entries leave without a backup");
    } else {
        require(after == bytes, "a failed wiring leaves the file as it was");
    }

    // This runs after a failed wiring too, so the uninstall also meets files that the wiring
    // refused.
    const auto unwired = unwireConfig(test::realSystem(), settings, settingsOwnCommands());
    const std::string final = contentOf(settings);
    if (!unwired || !unwired->ok()) {
        require(final == after, "no unwiring, no change");
    } else {
        const auto cleaned = parseJson(final);
        require(cleaned && cleaned->is_object(), "an unwired file is JSON");
        require(entriesRunning(*cleaned, settingsOwnCommands()) == 0, "no wiring is left");
        // The backup looked for is of `after`, not of `bytes`: the uninstall starts from what the
        // wiring left.
        if (!backedUp(settings, after))
            require(!dropsMoreThanOwnEntries(*written, *cleaned, settingsOwnCommands()),
                    "the uninstall too loses nothing without a backup");
    }
    return 0;
}
