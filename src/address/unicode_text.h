#pragma once
// Text routines the address parser needs, on UTF-32 text, with the exact
// character notions it relies on.
#include <string>
#include <string_view>

namespace kivo::address_text {

// UTF-8 to code points; each invalid sequence reads as U+FFFD.
std::u32string decodeUtf8(std::string_view utf8);
std::string encodeUtf8(std::u32string_view text);

// "一" (U+4E00) to "鿥" (U+9FA5), the ideographs names are made of.
inline bool isIdeograph(char32_t c) { return c >= 0x4E00 && c <= 0x9FA5; }
// Any decimal digit, ASCII or not (full-width ones included).
bool isDecimalDigit(char32_t c);

// Whitespace for trimming: the Unicode space separators (Zs) and the tab;
// line breaks are not in the set.
bool isTrimmableSpace(char32_t c);
std::u32string_view trimmed(std::u32string_view text);

// Where the user-perceived character that holds position i ends: a mark or
// joiner after a region name leaves together with it.
std::size_t characterEnd(std::u32string_view text, std::size_t i);

// True when the text has 2 to 4 user-perceived characters and each of them lies
// between "一" (U+4E00) and "鿥" (U+9FA5), compared in code-point order.
bool isTwoToFourIdeographs(std::u32string_view text);

}  // namespace kivo::address_text
