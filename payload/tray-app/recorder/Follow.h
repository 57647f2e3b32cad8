#pragma once

namespace morlune::hook {

// `morlune-status-recorder --follow`: writes the state folder of `home` to `output` as the
// follow stream (contract/FollowStream.h), first a line per record, then "current", then a line
// per change as inotify tells it, without polling. Returns the exit status: 0 once `output` is
// closed (the app on the other end went away), 1 when there is no state folder of the user's
// own to follow (see `openStateFolder`) or it went away, said on `errors`.
int followStateFolder(const char* home, int output, int errors);

}  // namespace morlune::hook
