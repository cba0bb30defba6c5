#pragma once
// Small text rules shared by the store and the screens (UTF-8 throughout).
#include <cstddef>
#include <string>
#include <string_view>

namespace kivo {

// True for the Unicode space separators (Zs), U+2028, U+2029, the tab and the line-break
// controls U+000A to U+000D and U+0085.
bool isWhitespaceOrNewline(char32_t c);

// The length of the well-formed UTF-8 sequence at `pos` (1 to 4) with its code point in
// `out`; 0 when the bytes there are not UTF-8. Overlong forms, surrogates and code points
// past U+10FFFF are not UTF-8: JSON documents refuse them and page scripts must not get them.
std::size_t decodeUtf8At(std::string_view text, std::size_t pos, char32_t& out);

// n in decimal with at least two digits ("%02d": 01, 99, 100).
std::string twoDigits(int n);

// The text without white space and line breaks at either end. Bytes that are not UTF-8
// count as content.
std::string trimWhitespaceAndNewlines(std::string_view text);

}  // namespace kivo
