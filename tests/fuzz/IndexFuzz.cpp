// An editor's extensions.json of any content through an install's and an uninstall's reindex:
// no crash, the other extensions kept in order, and an index that is refused left as it was.
#include <cstdint>
#include <fstream>

#include "FuzzCheck.h"
#include "steps/extensions/ExtensionIndex.h"
#include "domain/Json.h"
#include "support/RealSystem.h"

using namespace morlune;
using morlune::fuzz::require;

namespace {

// A file that cannot be opened reads as "", the same as an empty one.
std::string contentOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The elements that are not the companion extension's, in order; null when not an index.
nlohmann::json othersIn(const std::string& bytes) {
    const auto index = parseJson(bytes);
    // Null means the bytes are no index at all, while an empty array means an index that lists
    // nothing else. The callers rely on the difference.
    if (!index || !index->is_array()) return nullptr;
    nlohmann::json others = nlohmann::json::array();
    for (const auto& element : *index) {
        if (!element.is_object()) return nullptr;
        const auto identifier = element.find("identifier");
        // value() throws on anything but an object, hence the check before it. The id is compared
        // as JSON, so a number or a null there is merely unequal.
        const bool ours = identifier != element.end() && identifier->is_object() &&
                          (identifier->value("id", nlohmann::json()) == "morlune.focus" ||
                           identifier->value("id", nlohmann::json()) == "quillhaven.focus");
        if (!ours) others.push_back(element);
    }
    return others;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const fs::path folder = fuzz::scratchFolder() / "extensions";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path index = folder / "extensions.json";
    std::ofstream(index, std::ios::binary) << bytes;

    const auto listed = reindexExtensions(test::realSystem(), folder,
                                          IndexEntry{"morlune.focus", "1.0.0", folder / "m-1"});
    require(listed.has_value(), "an entry to add is always an answer");
    const std::string after = contentOf(index);
    // A refusal ends the run here, since no entry of ours was added for the uninstall to take out.
    if (!listed->ok()) {
        require(after == bytes, "a refused index is left as it was");
        return 0;
    }
    const auto others = othersIn(after);
    require(!others.is_null(), "a listed index is an array of objects");
    // For input that is no index the right side is null, which never equals an array, so this also
    // fails if such input was accepted.
    require(others == othersIn(bytes), "the other extensions stay, in order");
    // Two foreign elements must give three in all, even if the input already listed ours twice.
    require(others.size() + 1 == parseJson(after)->size(), "exactly one entry of ours");

    // Without an entry to add, the call only takes ours out.
    const auto unlisted = reindexExtensions(test::realSystem(), folder, std::nullopt);
    require(unlisted && unlisted->ok(), "the uninstall rewrites an index that lists ours");
    // The filter returns the whole array only when it had nothing to drop.
    require(othersIn(contentOf(index)) == parseJson(contentOf(index)).value(),
            "nothing of ours is left");
    return 0;
}
