#pragma once

#include <optional>
#include <string>

#include "platform/System.h"

namespace morlune {

// An extension folder to list in an editor's extension index.
struct IndexEntry {
    std::string id;
    std::string version;
    fs::path dir;
};

// Why an index the system could rewrite is left as it was: it is not ours to rewrite.
enum class IndexRefusal {
    notAList,       // not a list of extensions, so no entry can be added to it
    inexactNumber,  // holds a number that would not be written back as it is
};

// How a rewrite of an index went.
struct Reindexing {
    Status status;  // success; else why not (for a refusal, EINVAL naming the index)
    std::optional<IndexRefusal> refusal{};
    bool ok() const { return status.ok(); }
};

// The editor's index in its extensions folder `in`.
inline fs::path indexFile(const fs::path& in) {
    return in / "extensions.json";
}

// The version of `id` that the editor's index `in`/extensions.json lists, as reindexExtensions
// writes it; none when it lists none, or cannot be read as an index.
std::optional<std::string> listedVersion(Files& files, const fs::path& in, const std::string& id);

// Rewrites the editor's index `in`/extensions.json without the entries of the extension and of
// its predecessor, and with `add` appended when given; every other entry stays as it is.
// None when there is nothing to do: no entry to add, and the index is missing, is no list of
// extensions at all, or lists nothing of ours (it then stays byte for byte as it is). Otherwise
// how the rewrite went; an index that cannot be read, that the entry cannot be added to (not an
// array of objects), or that holds a number that would not be written back as it is, is not
// rewritten and stays as it was, as does one whose new content cannot be written in full.
std::optional<Reindexing> reindexExtensions(System& system, const fs::path& in,
                                            const std::optional<IndexEntry>& add);

}  // namespace morlune
