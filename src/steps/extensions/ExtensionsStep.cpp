#include "steps/extensions/ExtensionsStep.h"

#include <algorithm>

#include "steps/extensions/ExtensionIndex.h"
#include "domain/Json.h"
#include "domain/SameContent.h"
#include "domain/StagedReplacement.h"
#include "texts/Catalogue.h"

namespace morlune {

namespace {

// The folder a copy of `version` is named.
std::string copyNameOf(const std::string& version) {
    return extensionId + "-" + version;
}

// What an extension copy is made of.
constexpr const char* copiedFiles[] = {"package.json", "extension.js"};

// What the folder is named after when the payload does not say its own version.
const std::string fallbackVersion = "0.0.8";

// Every earlier copy of ours, and of the predecessor's, would load beside the new one. The bare
// name without a dash is not a copy we made.
bool isExtensionCopy(const std::string& folderName) {
    return folderName.starts_with(extensionId + "-") || folderName.starts_with("quillhaven.focus-");
}

// What a killed run left of a swap of a copy.
bool isSwapLeftover(const std::string& folderName) {
    const auto item = StagedReplacement::swappedItemOf(folderName);
    return item && isExtensionCopy(*item);
}

// An editor that did not receive the extension, and why.
struct EditorFailure {
    std::string editor;  // its display name
    Text reason;
};

// Each distinct reason once (a payload file that is missing fails every editor alike), in the
// order the editors failed.
Text reasonsOf(const std::vector<EditorFailure>& failed) {
    std::vector<Text> reasons;
    for (const auto& failure : failed)
        if (std::find(reasons.begin(), reasons.end(), failure.reason) == reasons.end())
            reasons.push_back(failure.reason);
    return joined(reasons, texts::partsSeparator());
}

// Why the index in `extensions` was not rewritten; none when it was.
std::optional<Text> whyNot(const Reindexing& reindexing, const fs::path& extensions) {
    if (reindexing.ok()) return std::nullopt;
    const std::string index = indexFile(extensions).string();
    if (reindexing.refusal == IndexRefusal::notAList)
        return texts::extensions::indexNotAList(index);
    if (reindexing.refusal == IndexRefusal::inexactNumber)
        return texts::extensions::indexNumberWouldChange(index);
    return Text::verbatim(reindexing.status.description());
}

ExtensionsResult extensionsResult(const StepContext& context, std::vector<std::string> installed,
                                  const std::vector<EditorFailure>& failed) {
    std::vector<std::string> failedNames;
    for (const auto& failure : failed) failedNames.push_back(failure.editor);
    if (installed.empty() && failed.empty())
        return {{.step = InstallStep::extensions,
                 .ok = true,
                 .detail = texts::extensions::noEditor(),
                 .skipped = true}};
    if (installed.empty())
        return {
            {.step = InstallStep::extensions,
             .ok = false,
             .detail = texts::extensions::failedFor(texts::names(failedNames), reasonsOf(failed))}};
    Text detail = texts::extensions::installedInto(texts::names(installed), context.dryRun);
    if (!failed.empty())
        detail += texts::extensions::alsoFailedFor(texts::names(failedNames), reasonsOf(failed));
    return {{.step = InstallStep::extensions, .ok = true, .detail = std::move(detail)},
            std::move(installed)};
}

}  // namespace

std::vector<fs::path> ExtensionsStep::expectedCreations() const {
    std::vector<fs::path> created;
    const auto payload = context_.payloadExtension();
    if (!payload) return created;
    const std::string version = extensionVersion(*payload).value_or(fallbackVersion);
    for (const auto& editor : editors()) {
        const fs::path folder = context_.paths.home / editor.folder;
        if (!context_.system.exists(folder)) continue;
        const fs::path extensions = extensionsFolder(context_.paths.home, editor);
        const fs::path copy = extensions / copyNameOf(version);
        // A copy not there yet is certainly made, beside its place first.
        if (!context_.system.exists(copy)) created.push_back(StagedReplacement::stagedFor(copy));
        created.insert(created.end(), {copy, indexFile(extensions)});
    }
    return created;
}

std::vector<fs::path> ExtensionsStep::configFiles(const InstallPaths& paths) {
    std::vector<fs::path> files;
    for (const auto& editor : editors())
        files.push_back(indexFile(extensionsFolder(paths.home, editor)));
    return files;
}

std::vector<fs::path> ExtensionsStep::placesReached(System&, const InstallPaths& paths) {
    std::vector<fs::path> places;
    for (const auto& editor : editors()) {
        const fs::path extensions = extensionsFolder(paths.home, editor);
        places.insert(places.end(), {extensions, indexFile(extensions)});
    }
    return places;
}

std::vector<fs::path> ExtensionsStep::leftoverFolders(System&, const InstallPaths& paths) {
    std::vector<fs::path> folders;
    for (const auto& editor : editors()) folders.push_back(extensionsFolder(paths.home, editor));
    return folders;
}

ExtensionsResult ExtensionsStep::install() {
    const auto payload = context_.payloadExtension();
    if (!payload)
        return {{.step = InstallStep::extensions,
                 .ok = false,
                 .detail = texts::extensions::brokenPackage()}};
    const std::string version = extensionVersion(*payload).value_or(fallbackVersion);

    std::vector<std::string> installed;
    std::vector<EditorFailure> failed;
    for (const auto& editor : editors()) {
        const fs::path folder = context_.paths.home / editor.folder;
        if (!context_.system.exists(folder)) continue;
        if (auto why =
                installInto(extensionsFolder(context_.paths.home, editor), *payload, version))
            failed.push_back({editor.displayName, std::move(*why)});
        else
            installed.push_back(editor.displayName);
    }
    return extensionsResult(context_, std::move(installed), failed);
}

// The index lists a copy only once it is whole in place, and the copy it listed before stays,
// listed, until then: a failure leaves the editor as it was.
std::optional<Text> ExtensionsStep::installInto(const fs::path& extensions, const fs::path& payload,
                                                const std::string& version) {
    System& system = context_.system;
    const auto told = [](const Status& failure) { return Text::verbatim(failure.description()); };
    if (Status made = system.makeFolder(extensions); !made.ok()) return told(made);
    const std::string copyName = copyNameOf(version);
    const fs::path destination = extensions / copyName;
    StagedReplacement replacement(system, destination);
    replacement.clearLeftovers();
    // A copy that is already this one, byte for byte, stays as it is.
    const bool swapped = !holdsCopy(destination, payload);
    if (swapped) {
        Status placed = replacement.swapIn([&](const fs::path& staged) {
            Status made = system.makeFolder(staged);
            for (const char* file : copiedFiles)
                if (made.ok()) made = system.copy(payload / file, staged / file);
            return made;
        });
        if (!placed.ok()) return told(placed);
    }
    const auto listed =
        reindexExtensions(system, extensions, IndexEntry{extensionId, version, destination});
    if (const auto why = listed ? whyNot(*listed, extensions) : std::nullopt) {
        if (swapped) (void)replacement.putBackOld();
        return why;
    }
    // An old copy left under its hidden name is one no editor loads.
    (void)replacement.dropOld();
    // Older versions and the predecessor's copies are no longer listed; failing to remove one
    // leaves an unlisted folder that the editors do not load.
    if (const auto names = system.list(extensions); names.ok())
        for (const auto& name : names.value())
            if ((isExtensionCopy(name) && name != copyName) || isSwapLeftover(name))
                (void)system.remove(extensions / name, extensions);
    return std::nullopt;
}

bool ExtensionsStep::holdsCopy(const fs::path& destination, const fs::path& payload) {
    System& system = context_.system;
    const auto names = system.list(destination);
    if (!names.ok() || names.value().size() != std::size(copiedFiles)) return false;
    for (const char* file : copiedFiles) {
        const auto bytes = system.readFile(payload / file);
        if (!bytes.ok() || !holdsAlready(system, destination / file, bytes.value(),
                                         system.permissionsOf(payload / file)))
            return false;
    }
    return true;
}

std::vector<EditorState> ExtensionsStep::inspect() {
    System& system = context_.system;
    const auto payload = context_.payloadExtension();
    const auto carried = payload ? extensionVersion(*payload) : std::nullopt;
    std::vector<EditorState> states;
    for (const auto& editor : editors()) {
        EditorState state{.displayName = editor.displayName};
        const fs::path folder = context_.paths.home / editor.folder;
        const fs::path extensions = extensionsFolder(context_.paths.home, editor);
        state.present = system.exists(folder);
        if (const auto names = system.list(extensions); names.ok())
            for (const auto& name : names.value())
                if (name.starts_with(copyNameOf("")) && system.list(extensions / name).ok())
                    state.version = name.substr(copyNameOf("").size());
        const auto listed = listedVersion(system, extensions, extensionId);
        state.listed = state.version && listed == state.version;
        state.current = state.listed && payload &&
                        state.version == carried.value_or(fallbackVersion) &&
                        holdsCopy(extensions / copyNameOf(*state.version), *payload);
        states.push_back(std::move(state));
    }
    return states;
}

std::optional<std::string> ExtensionsStep::extensionVersion(const fs::path& from) const {
    const auto manifest = context_.system.readFile(from / "package.json");
    if (!manifest.ok()) return std::nullopt;
    const auto parsed = parseJson(manifest.value());
    if (!parsed || !parsed->is_object()) return std::nullopt;
    const auto version = parsed->find("version");
    if (version == parsed->end() || !version->is_string()) return std::nullopt;
    return version->get<std::string>();
}

Uninstalled ExtensionsStep::uninstall() {
    System& system = context_.system;
    Removal extension;
    for (const auto& editor : editors()) {
        const fs::path folder = extensionsFolder(context_.paths.home, editor);
        // The index goes first: while it still lists a copy, that copy stays whole.
        if (const auto unlisted = reindexExtensions(system, folder, std::nullopt)) {
            const auto why = whyNot(*unlisted, folder);
            extension.addFound(why);
            if (why) continue;
        }
        if (const auto names = system.list(folder); names.ok())
            for (const auto& name : names.value())
                if (isExtensionCopy(name) || isSwapLeftover(name))
                    extension.add(context_.removeIfPresent(folder / name, context_.paths.home));
    }
    Uninstalled uninstalled;
    uninstalled.record(texts::uninstall::extensionItem(), extension);
    return uninstalled;
}

}  // namespace morlune
