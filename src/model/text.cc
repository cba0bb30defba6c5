#include "model/text.h"

#include <cstdio>

#include <cstddef>
#include <cstdint>

namespace kivo {

bool isWhitespaceOrNewline(char32_t c) {
    switch (c) {
    case 0x0009: case 0x000A: case 0x000B: case 0x000C: case 0x000D:
    case 0x0020: case 0x0085: case 0x00A0: case 0x1680:
    case 0x202F: case 0x205F: case 0x3000: case 0x2028: case 0x2029:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

namespace {

// Decodes the code point at `pos`; returns its length in bytes, 0 when the bytes are not UTF-8.
std::size_t decodeAt(std::string_view s, std::size_t pos, char32_t& out) {
    const auto b0 = static_cast<std::uint8_t>(s[pos]);
    std::size_t len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || pos + len > s.size()) return 0;
    char32_t c = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    for (std::size_t i = 1; i < len; ++i) {
        const auto b = static_cast<std::uint8_t>(s[pos + i]);
        if ((b >> 6) != 0x2) return 0;
        c = (c << 6) | (b & 0x3F);
    }
    out = c;
    return len;
}

}  // namespace

std::string trimWhitespaceAndNewlines(std::string_view text) {
    // Find the first and one-past-last code points that are not whitespace.
    std::size_t begin = text.size(), end = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t c = 0;
        std::size_t len = decodeAt(text, pos, c);
        bool space = len != 0 && isWhitespaceOrNewline(c);
        if (len == 0) len = 1;
        if (!space) {
            if (begin == text.size()) begin = pos;
            end = pos + len;
        }
        pos += len;
    }
    if (begin >= end) return {};
    return std::string(text.substr(begin, end - begin));
}

std::string twoDigits(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

}  // namespace kivo
