/*
 * Implements the shared UTF-8 helpers: a strict decoder for one sequence, a white-space test on
 * code points, trimming built on both, and two-digit formatting. Trimming walks the text with
 * decodeUtf8At and asks isWhitespaceOrNewline only about well-formed code points.
 */
#include "model/text.h"

#include <cstdint>
#include <cstdio>

namespace kivo {

bool isWhitespaceOrNewline(char32_t c) {
    switch (c) {
    case 0x0009: case 0x000A: case 0x000B: case 0x000C: case 0x000D:
    case 0x0020: case 0x0085: case 0x00A0: case 0x1680:
    case 0x202F: case 0x205F: case 0x3000: case 0x2028: case 0x2029:
        return true;
    default:
        // U+2000 to U+200A are the remaining space separators; U+200B falls outside the range.
        return c >= 0x2000 && c <= 0x200A;
    }
}

std::size_t decodeUtf8At(std::string_view s, std::size_t pos, char32_t& out) {
    const auto b0 = static_cast<std::uint8_t>(s[pos]);
    if (b0 < 0x80) {
        out = b0;
        return 1;
    }
    std::size_t len;
    char32_t c;
    // Lead bytes 0x80 to 0xC1 (continuation bytes and overlong two-byte leads) and 0xF5 to 0xFF
    // reach the final else and give 0.
    if (b0 >= 0xC2 && b0 <= 0xDF) { len = 2; c = b0 & 0x1F; }
    else if (b0 >= 0xE0 && b0 <= 0xEF) { len = 3; c = b0 & 0x0F; }
    else if (b0 >= 0xF0 && b0 <= 0xF4) { len = 4; c = b0 & 0x07; }
    else return 0;
    // A sequence cut off by the end of the text is not UTF-8.
    if (pos + len > s.size()) return 0;
    for (std::size_t i = 1; i < len; ++i) {
        const auto b = static_cast<std::uint8_t>(s[pos + i]);
        if ((b >> 6) != 0x2) return 0;
        c = (c << 6) | (b & 0x3F);
    }
    // Rejects overlong three- and four-byte forms and values past the top. E0 80 80 decodes to 0
    // and fails c < 0x800; F4 90 80 80 gives 0x110000 and fails the upper bound.
    if ((len == 3 && c < 0x800) || (len == 4 && (c < 0x10000 || c > 0x10FFFF))) return 0;
    if (c >= 0xD800 && c <= 0xDFFF) return 0;
    out = c;
    return len;
}

std::string trimWhitespaceAndNewlines(std::string_view text) {
    // Find the first and one-past-last code points that are not whitespace.
    std::size_t begin = text.size(), end = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t c = 0;
        std::size_t len = decodeUtf8At(text, pos, c);
        bool space = len != 0 && isWhitespaceOrNewline(c);
        // An invalid byte is stepped over one at a time and counts as content, so it can set begin
        // and end.
        if (len == 0) len = 1;
        if (!space) {
            if (begin == text.size()) begin = pos;
            end = pos + len;
        }
        pos += len;
    }
    // begin stays at text.size() when no content was found, so this also covers empty and
    // all-space text.
    if (begin >= end) return {};
    return std::string(text.substr(begin, end - begin));
}

std::string twoDigits(int n) {
    char buf[16];
    // %02d pads with a zero only below two characters, so a negative n such as -5 gives "-5".
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

}  // namespace kivo
