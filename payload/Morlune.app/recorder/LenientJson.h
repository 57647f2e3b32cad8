#pragma once

#include <string>
#include <string_view>

namespace morlune::hook {

// `bytes` as a strict JSON parser will take them wherever only the text inside is at fault, so
// that one bad byte deep in a tool's output does not cost the fields around it:
// - a byte sequence that is not UTF-8 (including code points above U+10FFFF, surrogates and
//   five-byte forms) becomes U+FFFD, one for each maximal invalid part;
// - inside a string, a raw control character becomes its \u00XX escape, an escaped surrogate
//   without its partner becomes \ufffd, and a backslash that starts no JSON escape is kept as
//   a backslash of the text.
// Everything else, the structure in particular, is left as it stands: input that is not JSON
// stays not JSON.
std::string lenientJson(std::string_view bytes);

}  // namespace morlune::hook
