#pragma once

#include <cstddef>
#include <string_view>

// UTF-8 as the standard has it: no stray or missing continuation bytes, no overlong forms, no
// surrogates, nothing above U+10FFFF. Header-only, so that the status hook's recorder, which
// links nothing of the engine, reads text by the same rule.
namespace morlune::utf8 {

// The character at the start of `text`, which is not empty: how many bytes it takes, and
// whether they are UTF-8. An invalid sequence takes its maximal part that could have begun a
// character, at least one byte.
struct Character {
    size_t length;
    bool valid;
};

inline Character characterAt(std::string_view text) {
    const auto byteAt = [&text](size_t index) { return static_cast<unsigned char>(text[index]); };
    const unsigned char lead = byteAt(0);
    if (lead < 0x80) return {1, true};
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;   // no overlong forms
        if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return {1, false};
    }
    for (size_t i = 1; i < length; ++i) {
        if (i >= text.size()) return {i, false};
        const unsigned char next = byteAt(i);
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return {i, false};
    }
    return {length, true};
}

// Whether all of `text` is UTF-8.
inline bool isWellFormed(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        const Character character = characterAt(text.substr(at));
        if (!character.valid) return false;
        at += character.length;
    }
    return true;
}

}  // namespace morlune::utf8
