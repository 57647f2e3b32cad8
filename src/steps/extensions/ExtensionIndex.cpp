#include "steps/extensions/ExtensionIndex.h"

#include <nlohmann/json.hpp>

#include "domain/Json.h"

namespace morlune {

namespace {

using nlohmann::json;

// The index as a list of opaque elements; none when it is not JSON or not an array of objects,
// for then it is not ours to rewrite.
std::optional<json> parseIndex(const std::string& bytes) {
    auto index = parseJson(bytes);
    if (!index || !index->is_array()) return std::nullopt;
    for (const auto& element : *index)
        if (!element.is_object()) return std::nullopt;
    return index;
}

// Entries of ours and of the predecessor's are replaced; an element that only looks similar
// belongs to someone else.
bool isCompanionEntry(const json& element) {
    const auto identifier = element.find("identifier");
    if (identifier == element.end() || !identifier->is_object()) return false;
    const auto id = identifier->find("id");
    if (id == identifier->end() || !id->is_string()) return false;
    const auto& name = id->get_ref<const std::string&>();
    return name == "morlune.focus" || name == "quillhaven.focus";
}

// The editors drop the whole index over one malformed entry, so this is exactly their shape.
json indexEntry(const IndexEntry& entry) {
    const fs::path folder = entry.dir.has_filename() ? entry.dir : entry.dir.parent_path();
    return {{"identifier", {{"id", entry.id}}},
            {"version", entry.version},
            {"location", {{"$mid", 1}, {"path", folder.string()}, {"scheme", "file"}}},
            {"relativeLocation", folder.filename().string()}};
}

// Nothing is, or can be, at the index's place.
bool isMissing(const Status& read) {
    return read.isNotFound() || read.osError() == ENOTDIR;
}

}  // namespace

std::optional<std::string> listedVersion(Files& files, const fs::path& in, const std::string& id) {
    const auto bytes = files.readFile(indexFile(in));
    const auto index = bytes.ok() ? parseIndex(bytes.value()) : std::nullopt;
    if (!index) return std::nullopt;
    for (const auto& element : *index) {
        const auto identifier = element.find("identifier");
        const auto version = element.find("version");
        if (identifier == element.end() || !identifier->is_object() || version == element.end() ||
            !version->is_string())
            continue;
        if (identifier->value("id", json()) == json(id)) return version->get<std::string>();
    }
    return std::nullopt;
}

std::optional<Reindexing> reindexExtensions(System& system, const fs::path& in,
                                            const std::optional<IndexEntry>& add) {
    const fs::path index = indexFile(in);
    const auto refused = [&](IndexRefusal why) {
        return Reindexing{Status::failure(EINVAL, index.string()), why};
    };
    json listed = json::array();
    bool exact = true;
    if (const auto bytes = system.readFile(index); bytes.ok()) {
        auto parsed = parseIndex(bytes.value());
        // What the editors cannot read as an index lists nothing of ours to take out.
        if (!parsed && !add) return std::nullopt;
        if (!parsed) return refused(IndexRefusal::notAList);
        listed = std::move(*parsed);
        exact = writesBackExactly(bytes.value());
    } else if (isMissing(bytes.status())) {
        if (!add) return std::nullopt;
    } else {
        // An index that is there but cannot be read still lists the user's other extensions;
        // a fresh one written over it would lose them.
        return Reindexing{bytes.status()};
    }

    json kept = json::array();
    for (auto& element : listed)
        if (!isCompanionEntry(element)) kept.push_back(std::move(element));
    // An index without our entries is the editor's own: it stays byte for byte as it is.
    if (!add && kept.size() == listed.size()) return std::nullopt;
    if (!exact) return refused(IndexRefusal::inexactNumber);
    if (add) kept.push_back(indexEntry(*add));

    // A folder name that is not UTF-8 cannot be written as JSON (EILSEQ).
    return Reindexing{writeJsonFile(system, index, kept, -1)};
}

}  // namespace morlune
