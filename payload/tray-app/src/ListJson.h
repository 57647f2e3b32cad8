#pragma once

#include <string>
#include <vector>

#include "SessionList.h"

namespace morlune::tray_app {

// The sessions as `morlune list --json` prints them: one JSON document on one line, in the order
// and with the states of the text, each naming its machine, and the other machines followed with
// how the app stands with them; its keys and words never translated, all in ASCII (the rest of
// Unicode escaped). Its schema is docs/list.schema.json.
std::string listDocument(const std::vector<ListedMachine>& machines);

}  // namespace morlune::tray_app
