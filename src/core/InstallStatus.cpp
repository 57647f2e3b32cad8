/*
 * Folds what the three steps found, and the record's presence, into one yes or no.
 */
#include "core/InstallStatus.h"

#include <algorithm>

namespace morlune {

bool InstallStatus::complete() const {
    // Empty `agents` or `editors` pass, and `originals` does not count.
    return app.current && app.desktop.menuEntry && app.desktop.icons && record &&
           std::all_of(agents.begin(), agents.end(),
                       [](const AgentState& agent) { return agent.current(); }) &&
           std::all_of(editors.begin(), editors.end(),
                       [](const EditorState& editor) { return editor.inPlace(); });
}

}  // namespace morlune
