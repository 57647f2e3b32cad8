#pragma once

#include <ctime>
#include <span>
#include <string>
#include <string_view>

#include "contract/Agents.h"

namespace morlune::hook {

// What a record says of the agent's hook input: its top-level session id, event name and
// working folder, and the first line of its prompt and message, each "" when missing or not a
// string. The fields go by the agent's names for them (agents::InputFields): "session_id",
// "hook_event_name", "cwd", "prompt" and "message" for most.
struct HookInput {
    std::string sessionId;
    std::string event;
    std::string cwd;
    std::string prompt;
    std::string message;
};

// The most of the agent's input that is looked at: the top-level fields come first, and a big
// tool input after them is of no interest.
inline constexpr size_t inputLookedAt = 64 * 1024;

// The most a value takes in a record, written as JSON: a record stays far below what the app
// reads (64 KiB) whatever the input.
inline constexpr size_t longestValue = 4096;
// The most a prompt's or a message's first line takes, written as JSON: enough to tell one
// conversation from another, and to say what the agent asks.
inline constexpr size_t longestLine = 256;

// The top-level fields of `input`, read as JSON after `topLevelJson`. A field that occurs twice
// counts with its last value, as for any JSON object read here. Input that breaks off or turns
// invalid keeps the fields read before that point; input that is not an object has none. Each
// value is cut at a character boundary to at most `longestValue` bytes as JSON writes it; of
// the prompt and the message only the first line that is not blank is kept, without the blanks
// around it, cut to `longestLine`.
HookInput readHookInput(std::string_view input, const agents::InputFields& names = {});

// Whether the hook knows `state`, the argument the agents' hook tables give it.
bool isHookState(std::string_view state);

// Which agent ran the recorder at `path` (its argv[0]), by the hooks folder it lies in:
// "codex" in ~/.codex/hooks, "claude-code" in ~/.claude/hooks, else "". For the hook tables that
// do not name the agent.
std::string agentOf(std::string_view path);

// The agent the hook's command line names after the state (`arguments` without the program):
// the row of that id, else none. None too where nothing follows the state; `agentOf` then tells.
const agents::Agent* agentNamedIn(std::span<const char* const> arguments);

// The record's text: one line of JSON with "session_id", "state", "event", "cwd", "time" (UTC
// to the second, as 2025-03-04T05:06:07Z), "agent", "prompt" and "message", in that order.
std::string recordText(const HookInput& input, std::string_view state, std::string_view agent,
                       std::time_t now);

// The record's file name without ".json": the session id with every byte other than an ASCII
// letter, digit, ".", "_" or "-" made "_", cut to 128 bytes; "unknown" when that leaves nothing,
// "." or ".."; a dot first becomes "_", since a hidden record would not be seen.
std::string recordName(std::string_view sessionId);

}  // namespace morlune::hook
