/*
 * Wraps the JSON library so that bad input comes back as an empty optional instead of an
 * exception. Parsing reports failure through a discarded value; writing has to catch, because
 * dump() throws on text that is not UTF-8.
 */
#include "engine/Json.h"

namespace morlune {

namespace {

constexpr int deepestNesting = 512;

}  // namespace

std::optional<nlohmann::json> parseJson(const std::string& bytes) {
    using nlohmann::json;
    bool tooDeep = false;
    const json::parser_callback_t limitDepth = [&tooDeep](int depth, json::parse_event_t event,
                                                          json&) {
        const bool opens =
            event == json::parse_event_t::object_start || event == json::parse_event_t::array_start;
        // The outermost container has depth 0, so 512 nested levels pass and the 513th trips the
        // flag.
        if (opens && depth >= deepestNesting) tooDeep = true;
        // Nothing below the limit is kept, so a refused document is never built.
        return !tooDeep;
    };
    json value = json::parse(bytes, limitDepth, /*allow_exceptions=*/false,
                             /*ignore_comments=*/false);
    if (tooDeep || value.is_discarded()) return std::nullopt;
    return value;
}

std::optional<std::string> serialiseJson(const nlohmann::json& value, int indent) {
    try {
        return value.dump(indent);
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

}  // namespace morlune
