#include "address/unicode_text.h"

#include <memory>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace kivo::address_text {

namespace {

constexpr UChar32 kLastIdeograph = 0x9FA5;  // "鿥"

// Creating a break iterator is costly; each thread keeps one and re-targets it.
// Null only when ICU's data is missing, in which case code points stand in.
icu::BreakIterator* characterBreaks() {
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> created(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) created.reset();
        return created;
    }();
    return iterator.get();
}

icu::UnicodeString toUtf16(std::u32string_view text) {
    return icu::UnicodeString::fromUTF32(reinterpret_cast<const UChar32*>(text.data()),
                                         static_cast<int32_t>(text.size()));
}

// Code points that never join the character before them.
bool startsCharacter(char32_t c) { return c < 0x300 || isIdeograph(c); }

}  // namespace

std::u32string decodeUtf8(std::string_view utf8) {
    // ICU's conversion replaces each maximal invalid subpart by one U+FFFD.
    const icu::UnicodeString utf16 =
        icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    std::u32string out(static_cast<std::size_t>(utf16.countChar32()), U'\0');
    UErrorCode status = U_ZERO_ERROR;
    utf16.toUTF32(reinterpret_cast<UChar32*>(out.data()), static_cast<int32_t>(out.size()), status);
    return out;
}

std::string encodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size() * 3);
    for (char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

bool isDecimalDigit(char32_t c) {
    if (c < 0x80) return c >= U'0' && c <= U'9';
    return u_isdigit(static_cast<UChar32>(c));
}

bool isTrimmableSpace(char32_t c) {
    return c == U'\t' || c == U' ' || (c >= 0x80 && u_charType(static_cast<UChar32>(c)) == U_SPACE_SEPARATOR);
}

std::u32string_view trimmed(std::u32string_view text) {
    while (!text.empty() && isTrimmableSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isTrimmableSpace(text.back())) text.remove_suffix(1);
    return text;
}

std::size_t characterEnd(std::u32string_view text, std::size_t i) {
    if (i >= text.size() || startsCharacter(text[i])) return i;
    icu::BreakIterator* breaks = characterBreaks();
    if (breaks == nullptr) return i;
    // Only the last character before i and what follows it matter.
    const std::size_t from = i - 1;
    const icu::UnicodeString utf16 = toUtf16(text.substr(from));
    breaks->setText(utf16);
    const int32_t end = breaks->following(0);
    if (end == icu::BreakIterator::DONE) return text.size();
    return from + static_cast<std::size_t>(utf16.countChar32(0, end));
}

bool isTwoToFourIdeographs(std::u32string_view text) {
    if (text.empty() || !isIdeograph(text[0])) return false;
    bool onlyIdeographs = true;
    for (char32_t c : text) onlyIdeographs = onlyIdeographs && isIdeograph(c);
    if (onlyIdeographs) return text.size() >= 2 && text.size() <= 4;

    // Marks or joiners may cling to an ideograph; judge whole characters.
    icu::BreakIterator* breaks = characterBreaks();
    if (breaks == nullptr) return false;
    const icu::UnicodeString utf16 = toUtf16(text);
    breaks->setText(utf16);
    int count = 0;
    int start = breaks->first();
    for (int end = breaks->next(); end != icu::BreakIterator::DONE; start = end, end = breaks->next()) {
        // A character compares as its code-point sequence: a mark after "鿥" sorts above it.
        const UChar32 first = utf16.char32At(start);
        const bool single = end - start == U16_LENGTH(first);
        if (++count > 4 || first < 0x4E00 || first > kLastIdeograph || (first == kLastIdeograph && !single))
            return false;
    }
    return count >= 2;
}

}  // namespace kivo::address_text
