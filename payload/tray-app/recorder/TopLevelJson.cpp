#include "TopLevelJson.h"

#include <optional>

#include "contract/Utf8.h"

namespace morlune::hook {

namespace {

constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD";

unsigned char byteAt(std::string_view text, size_t index) {
    return static_cast<unsigned char>(text[index]);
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
    bool inString = false, cut = false;
    size_t depth = 0;        // of the containers open around the current place
    size_t stringStart = 0;  // where the current string's text starts in `out`
    for (size_t at = 0; at < bytes.size();) {
        const unsigned char byte = byteAt(bytes, at);
        if (byte == '"') {
            out += '"';
            ++at;
            inString = !inString;
            stringStart = out.size();
            cut = false;
            if (inString && depth > 1) at += endOfString(bytes.substr(at));
        } else if (inString && out.size() - stringStart >= longestTopLevelString) {
            at += endOfString(bytes.substr(at));
            cut = true;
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
            const utf8::Character character = utf8::characterAt(bytes.substr(at));
            out += character.valid ? bytes.substr(at, character.length) : replacementCharacter;
            at += character.length;
        }
    }
    if (inString && cut) out += '"';
    return out;
}

}  // namespace morlune::hook
