#pragma once

#include <optional>
#include <string>

#include "engine/System.h"

namespace morlune {

// An extension folder to list in an editor's extension index.
struct IndexEntry {
    std::string id;
    std::string version;
    fs::path dir;
};

// Rewrites the editor's index `in`/extensions.json without the entries of the extension and of
// its predecessor, and with `add` appended when given; every other entry stays as it is. An
// index that cannot be read, or is not an array of objects, or holds a number that would not
// come back as written, is left alone (false); a missing one is only created when there is
// something to add, and one that lists nothing of ours is rewritten only when there is.
bool reindexExtensions(System& system, const fs::path& in, const std::optional<IndexEntry>& add);

}  // namespace morlune
