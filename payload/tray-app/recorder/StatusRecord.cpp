/*
 * Turns the JSON an agent hands its hook into the text and file name of a record. `readHookInput`
 * streams the input through a SAX reader that fills a `HookInput`, already trimmed and cut to
 * size; `recordText` then writes those values with the state, agent and time as one line of JSON,
 * and `recordName` makes the session id fit for a file name. The remaining functions interpret the
 * hook's arguments and program path. No state is kept between calls.
 */
#include "StatusRecord.h"

#include <nlohmann/json.hpp>

#include "TopLevelJson.h"

namespace morlune::hook {

namespace {

using nlohmann::json;

// How many bytes `byte` takes inside a JSON string as nlohmann::json writes it.
size_t writtenSize(unsigned char byte) {
    switch (byte) {
        case '"':
        case '\\':
        case '\b':
        case '\f':
        case '\n':
        case '\r':
        case '\t':
            return 2;
        default:
            return byte < 0x20 ? 6 : 1;
    }
}

// `value` (valid UTF-8) cut to whole characters that take at most `longest` bytes written.
std::string cutForRecord(std::string value, size_t longest) {
    size_t written = 0, end = 0;
    for (size_t at = 0; at < value.size(); ++at) {
        const unsigned char byte = static_cast<unsigned char>(value[at]);
        // `end` moves before the byte is counted, so a character that does not fit is dropped
        // whole. With `longest` 3, "abé" reaches 4 at the second byte of "é" and is cut back to
        // "ab".
        if ((byte & 0xC0) != 0x80) end = at;  // a character starts here
        written += writtenSize(byte);
        if (written > longest) {
            value.resize(end);
            return value;
        }
    }
    return value;
}

// The first line of `text` that holds more than blanks, without the blanks around it.
std::string firstLine(const std::string& text) {
    constexpr std::string_view blanks = " \t\r\n\v\f";
    const size_t start = text.find_first_not_of(blanks);
    if (start == std::string::npos) return "";
    const size_t end = text.find_first_of("\r\n", start);
    const std::string line = text.substr(start, end == std::string::npos ? end : end - start);
    // The line starts with a character that is not blank, so the search always finds one. "\n  Fix
    // it \r\nmore" gives "Fix it".
    return line.substr(0, line.find_last_not_of(blanks) + 1);
}

// Reads the values of the three fields at the top level of one JSON document and ignores
// everything nested, so that a tool's own "session_id" or "cwd" never counts.
class TopLevelFields {
  public:
    TopLevelFields(HookInput& fields, const agents::InputFields& names)
        : fields_(fields), names_(names) {}

    bool null() { return value(nullptr); }
    bool boolean(bool) { return value(nullptr); }
    bool number_integer(json::number_integer_t) { return value(nullptr); }
    bool number_unsigned(json::number_unsigned_t) { return value(nullptr); }
    bool number_float(json::number_float_t, const std::string&) { return value(nullptr); }
    bool string(std::string& text) { return value(&text); }
    bool binary(json::binary_t&) { return value(nullptr); }
    bool start_object(size_t) { return open(); }
    bool start_array(size_t) { return open(); }
    // Nothing after the top-level value matters.
    bool end_object() { return --depth_ > 0; }
    bool end_array() { return --depth_ > 0; }
    bool key(std::string& name) {
        // Depth 1 is directly inside the outermost container. Keys of objects in a top-level array
        // are at depth 2, so such input sets no field.
        if (depth_ == 1) pending_ = fieldNamed(name);
        return true;
    }
    // Ends the parse without throwing; fields stored before the error keep their values.
    bool parse_error(size_t, const std::string&, const nlohmann::detail::exception&) {
        return false;
    }

  private:
    std::string* fieldNamed(const std::string& name) {
        if (names_.session.matches(name)) return &fields_.sessionId;
        if (names_.event.matches(name)) return &fields_.event;
        if (names_.cwd.matches(name)) return &fields_.cwd;
        if (names_.prompt.matches(name)) return &fields_.prompt;
        if (names_.message.matches(name)) return &fields_.message;
        return nullptr;
    }
    bool isLine(const std::string* field) const {
        return field == &fields_.prompt || field == &fields_.message;
    }
    // The container is handled as a non-string value before the depth grows. In
    // {"cwd":{"cwd":"/x"}} the outer key's field becomes "" and is no longer pending, and the
    // inner key is then passed over at depth 2.
    bool open() {
        value(nullptr);
        ++depth_;
        return true;
    }
    // A value at any depth; `text` is null when it is not a string.
    bool value(std::string* text) {
        // A later duplicate that is not a string also clears the field: "cwd":"/a" followed by
        // "cwd":5 leaves "".
        if (depth_ == 1 && pending_ && !text) *pending_ = "";
        // The first line is taken before cutting, so leading blank lines do not use up
        // `longestLine`.
        if (depth_ == 1 && pending_ && text)
            *pending_ = isLine(pending_) ? cutForRecord(firstLine(*text), longestLine)
                                         : cutForRecord(std::move(*text), longestValue);
        if (depth_ == 1) pending_ = nullptr;
        return true;
    }

    HookInput& fields_;
    const agents::InputFields& names_;
    size_t depth_ = 0;
    std::string* pending_ = nullptr;
};

// `dump` throws on text that is not valid UTF-8. Values from `readHookInput` meet this, since the
// parser checks them and the cut keeps characters whole. Line breaks come out escaped, which keeps
// a record on one line.
std::string jsonString(std::string_view text) {
    return json(text).dump();
}

}  // namespace

HookInput readHookInput(std::string_view input, const agents::InputFields& names) {
    HookInput fields;
    TopLevelFields reader(fields, names);
    // The result is ignored on purpose: false is also what a normal stop at the closing brace
    // gives.
    json::sax_parse(topLevelJson(input), &reader);
    return fields;
}

bool isHookState(std::string_view state) {
    return state == "working" || state == "done" || state == "needs" || state == "session-start";
}

std::string agentOf(std::string_view path) {
    // A path without a slash gives an empty folder, as `npos` + 1 wraps to 0. The slash before the
    // dot in the endings below keeps a folder such as "my.codex" from matching.
    const auto folder = path.substr(0, path.rfind('/') + 1);
    if (folder.ends_with("/.codex/hooks/")) return "codex";
    if (folder.ends_with("/.claude/hooks/")) return "claude-code";
    return "";
}

const agents::Agent* agentNamedIn(std::span<const char* const> arguments) {
    if (arguments.size() < 2 || !arguments[1]) return nullptr;
    return agents::byId(arguments[1]);
}

std::string recordText(const HookInput& input, std::string_view state, std::string_view agent,
                       std::time_t now) {
    std::tm utc{};
    char time[64] = "";
    // `time` stays "" if the conversion fails.
    if (gmtime_r(&now, &utc)) std::strftime(time, sizeof time, "%Y-%m-%dT%H:%M:%SZ", &utc);
    // Joined by hand to keep this key order; a `json` object would sort its keys.
    return R"({"session_id":)" + jsonString(input.sessionId) + R"(,"state":)" + jsonString(state) +
           R"(,"event":)" + jsonString(input.event) + R"(,"cwd":)" + jsonString(input.cwd) +
           R"(,"time":)" + jsonString(time) + R"(,"agent":)" + jsonString(agent) + R"(,"prompt":)" +
           jsonString(input.prompt) + R"(,"message":)" + jsonString(input.message) + "}\n";
}

std::string recordName(std::string_view sessionId) {
    std::string name(sessionId.substr(0, 128));
    for (char& c : name) {
        const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        if (!kept) c = '_';
    }
    // Checked before `front`, which needs a non-empty name. An id "../a b" has become ".._a_b"
    // here and ends as "_._a_b".
    if (name.empty() || name == "." || name == "..") return "unknown";
    if (name.front() == '.') name.front() = '_';
    return name;
}

}  // namespace morlune::hook
