#pragma once

#include <span>
#include <vector>

namespace morlune::posix {

// What of an open file a flush puts on the disk: its bytes (and the size that finds them), or
// everything, as a folder's entries need.
enum class Flush { data, everything };

// Flushes every descriptor at once, each from a thread of its own, and waits for all. A file
// system with a journal commits flushes that wait at the same moment together, so a batch costs
// about one commit rather than one a file. The error of each (errno), 0 where it landed.
std::vector<int> flushTogether(std::span<const int> descriptors, Flush what);

}  // namespace morlune::posix
