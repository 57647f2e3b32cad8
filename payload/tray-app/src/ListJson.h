#pragma once

#include <string>
#include <vector>

#include "SessionList.h"

namespace morlune::tray_app {

// The sessions as `morlune list --json` prints them: one JSON document on one line, in the order
// and with the states of the text, its keys and words never translated, all in ASCII (the rest
// of Unicode escaped). Its schema is docs/list.schema.json.
std::string listDocument(const std::vector<ListGroup>& groups);

}  // namespace morlune::tray_app
