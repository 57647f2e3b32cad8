#pragma once

#include <filesystem>

namespace morlune::test {

// Whether the JSON document in `document` follows the JSON Schema (draft 2020-12) in `schema`;
// each violation is printed.
bool followsSchema(const std::filesystem::path& schema, const std::filesystem::path& document);

}  // namespace morlune::test
