#include "FollowLine.h"

#include <nlohmann/json.hpp>

#include "contract/FollowStream.h"
#include "contract/Utf8.h"

namespace morlune::hook {

namespace {

using nlohmann::json;

std::string lineOf(const char* kind, json fields = json::object()) {
    fields["v"] = follow::version;
    fields["kind"] = kind;
    return fields.dump() + "\n";
}

}  // namespace

std::optional<std::string> recordLine(std::string_view name, std::string_view text) {
    if (!utf8::isWellFormed(name)) return std::nullopt;
    // Strict, as the app reads a record: a file that is not UTF-8 JSON is no session.
    json record = json::parse(text, nullptr, false);
    if (!record.is_object()) return std::nullopt;
    std::string line = lineOf("record", {{"name", name}, {"record", std::move(record)}});
    if (line.size() > follow::longestLine) return std::nullopt;
    return line;
}

std::string removedLine(std::string_view name) {
    return lineOf("removed", {{"name", name}});
}

std::string currentLine() {
    return lineOf("current");
}

}  // namespace morlune::hook
