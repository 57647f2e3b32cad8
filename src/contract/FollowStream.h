#pragma once

// What `morlune-status-recorder --follow` writes and the app reads from another machine: one
// JSON object per line, each with "v" (the format's version) and "kind":
//   {"kind":"record","name":"<file>.json","record":{...},"v":1}   a record as it now stands
//   {"kind":"removed","name":"<file>.json","v":1}                 a record gone or no session
//   {"kind":"current","v":1}                                      the lines before were all
//                                                                 records there were at start
// A reader skips lines of another version or kind, so that a newer recorder may say more.

#include <cstddef>

#include "contract/RecordFile.h"

namespace morlune::follow {

inline constexpr int version = 1;

// No line is longer: a record of `largestRecord` bytes, written again as compact JSON, with
// room to spare for numbers that take a byte or two more than in the file.
inline constexpr size_t longestLine = 2 * state::largestRecord + 1024;

}  // namespace morlune::follow
