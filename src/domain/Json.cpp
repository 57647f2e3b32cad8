#include "domain/Json.h"

#include <cstdlib>

#include "domain/SameContent.h"

namespace morlune {

namespace {

using nlohmann::json;

constexpr int deepestNesting = 512;

// A JSON number as its sign, its significant digits and the power of ten of the first digit,
// so that texts of the same value compare equal ("1e2", "100.0", "100").
std::string canonicalNumber(const std::string& text) {
    const bool negative = !text.empty() && text[0] == '-';
    std::string digits;
    long wholeDigits = 0;
    bool fraction = false;
    size_t at = negative ? 1 : 0;
    for (; at < text.size() && text[at] != 'e' && text[at] != 'E'; ++at) {
        if (text[at] == '.') {
            fraction = true;
            continue;
        }
        digits += text[at];
        if (!fraction) ++wholeDigits;
    }
    const long exponent = at < text.size() ? std::strtol(text.c_str() + at + 1, nullptr, 10) : 0;
    const size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return "0";
    digits = digits.substr(first, digits.find_last_not_of('0') + 1 - first);
    return (negative ? "-" : "") + digits + "e" +
           std::to_string(wholeDigits - static_cast<long>(first) + exponent);
}

// Reads the numbers as the parser sees them, both as written and as they would be written back.
class NumberCheck : public nlohmann::json_sax<json> {
  public:
    bool exact = true;

    bool number_float(number_float_t value, const string_t& written) override {
        exact = exact && canonicalNumber(json(value).dump()) == canonicalNumber(written);
        return true;
    }
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }
};

}  // namespace

std::optional<nlohmann::json> parseJson(const std::string& bytes) {
    // The parser takes a NUL for the end of the input and would quietly drop what follows.
    if (bytes.find('\0') != std::string::npos) return std::nullopt;
    bool tooDeep = false;
    const json::parser_callback_t limitDepth = [&tooDeep](int depth, json::parse_event_t event,
                                                          json&) {
        const bool opens =
            event == json::parse_event_t::object_start || event == json::parse_event_t::array_start;
        if (opens && depth >= deepestNesting) tooDeep = true;
        // Nothing below the limit is kept, so a refused document is never built.
        return !tooDeep;
    };
    json value = json::parse(bytes, limitDepth, /*allow_exceptions=*/false,
                             /*ignore_comments=*/false);
    if (tooDeep || value.is_discarded()) return std::nullopt;
    return value;
}

bool writesBackExactly(const std::string& bytes) {
    NumberCheck check;
    try {
        (void)json::sax_parse(bytes, &check);
    } catch (const json::exception&) {
        return false;
    }
    return check.exact;
}

std::optional<std::string> serialiseJson(const nlohmann::json& value, int indent) {
    try {
        return value.dump(indent);
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

Status writeJsonFile(Files& files, const fs::path& path, const nlohmann::json& value, int indent) {
    auto bytes = serialiseJson(value, indent);
    if (!bytes) return Status::fromErrno(EILSEQ, path.string());
    if (indent >= 0) *bytes += "\n";
    if (holdsAlready(files, path, *bytes)) return Status::success();
    return files.writeFileAtomically(path, *bytes);
}

}  // namespace morlune
