// Any bytes as the status hook's input: no crash, a record that is one JSON object holding the
// values read, a safe file name, and, for input that is JSON already, the same top-level fields
// as the JSON reader gives.
#include <cstdint>
#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "StatusRecord.h"

using namespace morlune::hook;
using morlune::fuzz::require;
using nlohmann::json;

namespace {

// The top-level string `key` of a JSON object, "" when missing or not a string.
std::string stringField(const json& object, const char* key) {
    const auto value = object.find(key);
    return value != object.end() && value->is_string() ? value->get<std::string>() : "";
}

// Whether `read` is what a record keeps of `value`: all of it, or a cut at a character.
bool keptOf(const std::string& read, const std::string& value) {
    return read == value || (value.starts_with(read) && read.size() <= longestValue &&
                             (static_cast<unsigned char>(value[read.size()]) & 0xC0) != 0x80);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const HookInput read = readHookInput(bytes);

    const json record = json::parse(recordText(read, "working", "codex", 0), nullptr, false);
    require(record.is_object() && record.size() == 8, "the record is an object of eight fields");
    require(record["session_id"] == read.sessionId && record["event"] == read.event &&
                record["cwd"] == read.cwd && record["prompt"] == read.prompt &&
                record["message"] == read.message,
            "the record holds the values read");
    for (const auto* value : {&read.sessionId, &read.event, &read.cwd})
        require(json(*value).dump().size() <= longestValue + 2, "a value is cut as written");
    for (const auto* line : {&read.prompt, &read.message})
        require(json(*line).dump().size() <= longestLine + 2 &&
                    line->find_first_of("\r\n") == std::string::npos,
                "a prompt or message is one line, cut as written");

    const std::string name = recordName(read.sessionId);
    require(!name.empty() && name.size() <= 128 && name.front() != '.' &&
                name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                       "0123456789._-") == std::string::npos,
            "the file name is safe");

    const json strict = json::parse(bytes, nullptr, false);
    if (strict.is_object()) {
        require(keptOf(read.sessionId, stringField(strict, "session_id")) &&
                    keptOf(read.event, stringField(strict, "hook_event_name")) &&
                    keptOf(read.cwd, stringField(strict, "cwd")) &&
                    stringField(strict, "prompt").find(read.prompt) != std::string::npos &&
                    stringField(strict, "message").find(read.message) != std::string::npos,
                "valid JSON gives the reader's top-level fields");
    }
    return 0;
}
