#include "model/text.h"

namespace kivo {

bool isWhitespaceOrNewline(char32_t c) {
    if (c >= 0x09 && c <= 0x0D) return true;
    switch (c) {
        case 0x20: case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029:
        case 0x202F: case 0x205F: case 0x3000:
            return true;
        default:
            return c >= 0x2000 && c <= 0x200A;
    }
}

namespace {
// Decodes the code point starting at i (malformed bytes count as themselves).
char32_t decodeAt(std::string_view s, std::size_t i, std::size_t& length) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    std::size_t n = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 1;
    if (i + n > s.size()) n = 1;
    char32_t cp = n == 1 ? b0 : (b0 & (0x7F >> n));
    for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    length = n;
    return cp;
}
}  // namespace

std::string trimWhitespaceAndNewlines(std::string_view text) {
    std::size_t begin = 0, end = 0, i = 0;
    bool seenContent = false;
    while (i < text.size()) {
        std::size_t len = 1;
        const char32_t cp = decodeAt(text, i, len);
        if (!isWhitespaceOrNewline(cp)) {
            if (!seenContent) begin = i;
            seenContent = true;
            end = i + len;
        }
        i += len;
    }
    return seenContent ? std::string(text.substr(begin, end - begin)) : std::string();
}

}  // namespace kivo
