#pragma once
// Small text rules shared by the store and the screens (UTF-8 throughout).
#include <string>
#include <string_view>

namespace kivo {

// True for the Unicode space separators (Zs), U+2028, U+2029, the tab and the line-break
// controls U+000A to U+000D and U+0085.
bool isWhitespaceOrNewline(char32_t c);

// n in decimal with at least two digits ("%02d": 01, 99, 100).
std::string twoDigits(int n);

// The text without white space and line breaks at either end. Bytes that are not UTF-8
// count as content.
std::string trimWhitespaceAndNewlines(std::string_view text);

}  // namespace kivo
