/*
 * Validates UTF-8 by walking the text one sequence at a time: sequenceLength checks a lead byte
 * and its continuation bytes against the well-formed ranges, and firstInvalidUtf8Byte advances by
 * each length until one comes back 0.
 */
#include "utf8_validation.h"

namespace kivo {

namespace {

// Length of the well-formed sequence starting at text[i], or 0 if there is none
// (the byte ranges of the Unicode standard's table of well-formed UTF-8).
std::size_t sequenceLength(std::string_view text, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    auto inRange = [&](std::size_t k, unsigned char low, unsigned char high) {
        return k < text.size() && byte(k) >= low && byte(k) <= high;
    };
    const unsigned char lead = byte(i);
    if (lead <= 0x7F) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return inRange(i + 1, 0x80, 0xBF) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        // E0 needs a second byte of at least A0 to refuse overlong forms, and ED stops at 9F to
        // refuse surrogates, so ED A0 80 gives 0.
        const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
        return inRange(i + 1, low, high) && inRange(i + 2, 0x80, 0xBF) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
        return inRange(i + 1, low, high) && inRange(i + 2, 0x80, 0xBF) && inRange(i + 3, 0x80, 0xBF)
                   ? 4
                   : 0;
    }
    return 0;
}

}  // namespace

std::optional<std::size_t> firstInvalidUtf8Byte(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t length = sequenceLength(text, i);
        // The offset returned is that of the lead byte, so a sequence cut off by the end of the
        // text reports where it starts.
        if (length == 0) return i;
        i += length;
    }
    return std::nullopt;
}

}  // namespace kivo
