#include "TopLevelJson.h"

#include <optional>

namespace morlune::hook {

namespace {

constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD";

unsigned char byteAt(std::string_view text, size_t index) {
    return static_cast<unsigned char>(text[index]);
}

// The character at the start of `text`: how many bytes it takes, and whether they are UTF-8.
// An invalid sequence takes its maximal part that could have begun a character, at least one
// byte, which is then replaced as a whole.
struct Character {
    size_t length;
    bool valid;
};

Character characterAt(std::string_view text) {
    const unsigned char lead = byteAt(text, 0);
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
        const unsigned char next = byteAt(text, i);
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return {i, false};
    }
    return {length, true};
}

// The UTF-16 code unit of the \uXXXX escape at the start of `text`, if that is one.
std::optional<unsigned> codeUnitAt(std::string_view text) {
    if (text.size() < 6 || text[0] != '\\' || text[1] != 'u') return std::nullopt;
    unsigned unit = 0;
    for (size_t i = 2; i < 6; ++i) {
        const char digit = text[i];
        unit <<= 4;
        if (digit >= '0' && digit <= '9')
            unit |= digit - '0';
        else if (digit >= 'a' && digit <= 'f')
            unit |= digit - 'a' + 10;
        else if (digit >= 'A' && digit <= 'F')
            unit |= digit - 'A' + 10;
        else
            return std::nullopt;
    }
    return unit;
}

bool isHighSurrogate(unsigned unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(unsigned unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Appends the escape at the start of `text` (a backslash inside a string) to `out` in a form a
// strict parser takes, and returns how many bytes of `text` it stood for.
size_t appendEscape(std::string_view text, std::string& out) {
    constexpr std::string_view simpleEscapes = "\"\\/bfnrt";
    if (text.size() >= 2 && simpleEscapes.find(text[1]) != std::string_view::npos) {
        out += text.substr(0, 2);
        return 2;
    }
    if (const auto unit = codeUnitAt(text)) {
        if (isHighSurrogate(*unit)) {
            const auto partner = codeUnitAt(text.substr(6));
            if (partner && isLowSurrogate(*partner)) {
                out += text.substr(0, 12);
                return 12;
            }
        }
        out += isHighSurrogate(*unit) || isLowSurrogate(*unit) ? "\\ufffd" : text.substr(0, 6);
        return 6;
    }
    // Cut off by the end of the input: the string is unfinished whatever comes of the escape.
    if (text.size() < 6 &&
        text.substr(1).find_first_not_of("u0123456789abcdefABCDEF") == std::string_view::npos) {
        out += text;
        return text.size();
    }
    out += "\\\\";
    return 1;
}

// Where the string whose content starts `text` ends: at its closing quote, or at the end of
// `text` when it is cut off. A quote after an odd number of backslashes is escaped.
size_t endOfString(std::string_view text) {
    for (size_t quote = text.find('"'); quote != std::string_view::npos;
         quote = text.find('"', quote + 1)) {
        size_t backslashes = 0;
        while (backslashes < quote && text[quote - 1 - backslashes] == '\\') ++backslashes;
        if (backslashes % 2 == 0) return quote;
    }
    return text.size();
}

}  // namespace

std::string topLevelJson(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 16);
    bool inString = false;
    size_t depth = 0;  // of the containers open around the current place
    for (size_t at = 0; at < bytes.size();) {
        const unsigned char byte = byteAt(bytes, at);
        if (byte == '"') {
            out += '"';
            ++at;
            inString = !inString;
            if (inString && depth > 1) at += endOfString(bytes.substr(at));
        } else if (inString && byte == '\\') {
            at += appendEscape(bytes.substr(at), out);
        } else if (inString && byte < 0x20) {
            constexpr char hex[] = "0123456789abcdef";
            out += "\\u00";
            out += hex[byte >> 4];
            out += hex[byte & 0xF];
            ++at;
        } else {
            if (!inString && (byte == '{' || byte == '[')) ++depth;
            if (!inString && (byte == '}' || byte == ']') && depth > 0) --depth;
            const Character character = characterAt(bytes.substr(at));
            out += character.valid ? bytes.substr(at, character.length) : replacementCharacter;
            at += character.length;
        }
    }
    return out;
}

}  // namespace morlune::hook
