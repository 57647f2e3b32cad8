/*
 * Makes foreign text fit to print on a terminal and measures it in cells. Raw text goes through
 * terminalSafe first; cellsOf, cutToCells and fitToCells then take its result and rely on it,
 * since they decode without checking. All three measure by the same walk over the characters, so
 * their widths agree. firstLine has to come before terminalSafe, which turns line breaks into
 * spaces. No state is kept between calls.
 */
#include "TerminalText.h"

#include <algorithm>
#include <array>
#include <utility>

#include "contract/Utf8.h"

namespace morlune::tray_app {

namespace {

constexpr std::string_view replacement = "\xEF\xBF\xBD";  // U+FFFD

// Strips the length marker from the lead byte and joins six bits from each following byte: E2 80
// AE gives 0x2000 | 0 | 0x2E, U+202E. It checks nothing, so `bytes` must be one whole valid
// sequence of one to four bytes.
char32_t decode(std::string_view bytes) {
    // Masking with 0xFF undoes the sign extension of a signed char, which would otherwise set high
    // bits in the result.
    const auto byte = [&bytes](size_t i) { return static_cast<char32_t>(bytes[i] & 0xFF); };
    switch (bytes.size()) {
        case 1:
            return byte(0);
        case 2:
            return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
        case 3:
            return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
        default:
            return (byte(0) & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 |
                   (byte(3) & 0x3F);
    }
}

bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) ||
           // bidirectional embeddings, overrides and isolates; line and paragraph separators
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x2028 ||
           c == 0x2029 || c == 0x200E || c == 0x200F || c == 0x061C;
}

bool within(char32_t c, const auto& ranges) {
    return std::any_of(std::begin(ranges), std::end(ranges),
                       [c](const auto& range) { return c >= range.first && c <= range.second; });
}

// East Asian wide and fullwidth characters, and the emoji shown as such.
constexpr std::pair<char32_t, char32_t> wide[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},
    {0x23F0, 0x23F0},   {0x23F3, 0x23F3},   {0x25FD, 0x25FE},   {0x2614, 0x2615},
    {0x2648, 0x2653},   {0x267F, 0x267F},   {0x2693, 0x2693},   {0x26A1, 0x26A1},
    {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},   {0x26CE, 0x26CE},
    {0x26D4, 0x26D4},   {0x26EA, 0x26EA},   {0x26F2, 0x26F5},   {0x26FA, 0x26FD},
    {0x2705, 0x2705},   {0x270A, 0x270B},   {0x2728, 0x2728},   {0x274C, 0x274C},
    {0x2753, 0x2757},   {0x2795, 0x2797},   {0x27B0, 0x27B0},   {0x27BF, 0x27BF},
    {0x2B1B, 0x2B1C},   {0x2B50, 0x2B55},   {0x2E80, 0x303E},   {0x3041, 0x33FF},
    {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xA960, 0xA97F},
    {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},
    {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x16FE0, 0x16FE4}, {0x17000, 0x18CFF},
    {0x1B000, 0x1B2FF}, {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF}, {0x1F18E, 0x1F18E},
    {0x1F191, 0x1F19A}, {0x1F200, 0x1F251}, {0x1F300, 0x1F64F}, {0x1F680, 0x1F6FF},
    {0x1F7E0, 0x1F7EB}, {0x1F90C, 0x1F9FF}, {0x1FA70, 0x1FAFF}, {0x20000, 0x3FFFD},
};

// Combining marks, zero-width characters and variation selectors: drawn on the cell before.
constexpr std::pair<char32_t, char32_t> zeroWidth[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x0610, 0x061A},
    {0x064B, 0x065F}, {0x0E31, 0x0E31}, {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E},
    {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x200B, 0x200D}, {0x20D0, 0x20FF},
    {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0xFEFF, 0xFEFF}, {0xE0100, 0xE01EF},
};

size_t cellsOfCharacter(char32_t c) {
    // The lowest entry of either table is 0x0300, so nothing below it needs a search.
    if (c < 0x300) return 1;
    if (within(c, zeroWidth)) return 0;
    return within(c, wide) ? 2 : 1;
}

// Calls `each(bytes, cells)` for every character of safe `text`.
// Most of what is listed is ASCII, one byte and one cell a character, taken without decoding.
template <typename Each>
void forEachCharacter(std::string_view text, Each each) {
    const char* const begin = text.data();
    for (size_t at = 0; at < text.size();) {
        if (static_cast<unsigned char>(begin[at]) < 0x80) {
            // `each` returns false to end the walk early, as cutToCells does once its room is used
            // up.
            if (!each(std::string_view(begin + at, 1), 1)) return;
            ++at;
            continue;
        }
        const size_t length = utf8::characterAt(text.substr(at)).length;
        const std::string_view bytes(begin + at, length);
        if (!each(bytes, cellsOfCharacter(decode(bytes)))) return;
        at += length;
    }
}

}  // namespace

std::string terminalSafe(std::string_view text) {
    std::string safe;
    safe.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        if (const unsigned char c = text[at]; c >= 0x20 && c < 0x7F) {
            safe += static_cast<char>(c);
            ++at;
            continue;
        }
        const auto character = utf8::characterAt(text.substr(at));
        const std::string_view bytes = text.substr(at, character.length);
        at += character.length;
        // Validity is tested first because decode trusts the sequence it gets.
        if (!character.valid)
            safe += replacement;
        else if (isControl(decode(bytes)))
            safe += ' ';
        else
            safe += bytes;
    }
    return safe;
}

size_t cellsOf(std::string_view text) {
    size_t cells = 0;
    forEachCharacter(text, [&cells](std::string_view, size_t width) {
        cells += width;
        return true;
    });
    return cells;
}

std::string cutToCells(std::string_view text, size_t cells) {
    if (cellsOf(text) <= cells) return std::string(text);
    // There is no room even for the mark, and `cells - 1` below would wrap round to a huge number.
    if (cells == 0) return {};
    std::string cut;
    size_t used = 0;
    // Room for the mark, which takes one cell.
    forEachCharacter(text, [&](std::string_view bytes, size_t width) {
        // Four cells for "日本語" leave three beside the mark: the first character takes two, the
        // second would make four, so the result is "日…". A combining mark after the last character
        // that fits adds 0 and is still kept.
        if (used + width > cells - 1) return false;
        cut += bytes;
        used += width;
        return true;
    });
    return cut + "…";
}

std::string fitToCells(std::string_view text, size_t cells) {
    std::string fitted = cutToCells(text, cells);
    // The cut text is never wider than `cells`, so the subtraction cannot wrap. It can be
    // narrower, as "日…" is in four cells, and then gets one space.
    fitted.append(cells - cellsOf(fitted), ' ');
    return fitted;
}

std::string_view firstLine(std::string_view text) {
    // Without a line break find_first_of gives npos and substr returns the whole text. The result
    // is a view and must not outlive the characters behind `text`.
    return text.substr(0, text.find_first_of("\r\n"));
}

}  // namespace morlune::tray_app
