#pragma once

#include <string>

#include "core/InstallStatus.h"

namespace morlune::test {

// An agent or editor of `name` as an inspection finds it: on the machine or not, and with our
// part in place or not.
inline AgentState agentFound(const std::string& id, const std::string& name, bool present,
                             bool inPlace) {
    AgentState agent;
    agent.agent = id;
    agent.displayName = name;
    agent.present = present;
    agent.wired = inPlace;
    agent.scriptsCurrent = inPlace;
    return agent;
}

inline EditorState editorFound(const std::string& name, bool present, bool inPlace) {
    EditorState editor;
    editor.displayName = name;
    editor.present = present;
    if (inPlace) editor.version = "0.1.0";
    editor.listed = inPlace;
    editor.current = inPlace;
    return editor;
}

// What an inspection finds after a complete install of version 1.0: Claude Code wired, Codex
// not on the machine, the extension in VS Code, Cursor not on the machine.
inline InstallStatus completeInstall() {
    InstallStatus found;
    found.app.where = "/home/u/Applications/Morlune.app";
    found.app.installed = true;
    found.app.version = "1.0";
    found.app.carried = "1.0";
    found.app.current = true;
    found.app.desktop.menuEntry = true;
    found.app.desktop.icons = true;
    found.agents = {agentFound("claude-code", "Claude Code", true, true),
                    agentFound("codex", "Codex", false, false)};
    found.editors = {editorFound("VS Code", true, true), editorFound("Cursor", false, false)};
    found.record = true;
    found.originals = true;
    return found;
}

}  // namespace morlune::test
