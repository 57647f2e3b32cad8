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

// Rewrites the editor's index `in`/extensions.json without the entries of the extension and of
// its predecessor, and with `add` appended when given; every other entry stays as it is.
// None when there is nothing to do: no entry to add, and the index is missing, is no list of
// extensions at all, or lists nothing of ours (it then stays byte for byte as it is). Otherwise
// how the rewrite went; an index that cannot be read, that the entry cannot be added to (not an
// array of objects), or that holds a number that would not be written back as it is, is not
// rewritten and stays as it was, as does one whose new content cannot be written in full.
std::optional<Status> reindexExtensions(System& system, const fs::path& in,
                                        const std::optional<IndexEntry>& add);

}  // namespace morlune
