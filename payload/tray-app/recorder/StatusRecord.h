#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace morlune::hook {

// What a record says of the agent's hook input: its top-level "session_id", "hook_event_name"
// and "cwd", each "" when missing or not a string.
struct HookInput {
    std::string sessionId;
    std::string event;
    std::string cwd;
};

// The most of the agent's input that is looked at: the top-level fields come first, and a big
// tool input after them is of no interest.
inline constexpr size_t inputLookedAt = 64 * 1024;

// The most a value takes in a record, written as JSON: a record stays far below what the app
// reads (64 KiB) whatever the input.
inline constexpr size_t longestValue = 4096;

// The top-level fields of `input`, read as JSON after `topLevelJson`. A field that occurs twice
// counts with its last value, as for any JSON object read here. Input that breaks off or turns
// invalid keeps the fields read before that point; input that is not an object has none. Each
// value is cut at a character boundary to at most `longestValue` bytes as JSON writes it.
HookInput readHookInput(std::string_view input);

// Whether the hook knows `state`, the argument the agents' hook tables give it.
bool isHookState(std::string_view state);

// The record's text: one line of JSON with "session_id", "state", "event", "cwd" and "time"
// (UTC to the second, as 2025-03-04T05:06:07Z), in that order.
std::string recordText(const HookInput& input, std::string_view state, std::time_t now);

// The record's file name without ".json": the session id with every byte other than an ASCII
// letter, digit, ".", "_" or "-" made "_", cut to 128 bytes; "unknown" when that leaves nothing,
// "." or ".."; a dot first becomes "_", since a hidden record would not be seen.
std::string recordName(std::string_view sessionId);

}  // namespace morlune::hook
