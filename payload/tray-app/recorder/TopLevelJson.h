#pragma once

#include <string>
#include <string_view>

namespace morlune::hook {

// `bytes` made into what a strict JSON parser needs to read the members of the top-level object.
// Wherever only the text inside a string is at fault, not the structure, it is mended, so that
// one bad byte deep in a tool's output does not cost the fields around it:
// - a byte sequence that is not UTF-8 (including code points above U+10FFFF, surrogates and
//   five-byte forms) becomes U+FFFD, one for each maximal invalid part;
// - a raw control character becomes its \u00XX escape, an escaped surrogate without its partner
//   becomes \ufffd, and a backslash that starts no JSON escape is kept as a backslash of the
//   text.
// And every string nested deeper than the top-level object's members is emptied: a tool's big
// input then costs the parser nothing. A member's string is cut after `longestTopLevelString`
// bytes and closed there, also when the input ends before its own end: a long prompt is
// still read, as far as a record keeps of it. Otherwise the structure is left exactly as it
// stands, so input that is not JSON stays not JSON.
std::string topLevelJson(std::string_view bytes);

// Six times what a record keeps of a value, since a six-byte escape may stand for one byte.
inline constexpr size_t longestTopLevelString = 6 * 4096;

}  // namespace morlune::hook
