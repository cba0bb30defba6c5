#pragma once
// Small text rules shared by the store and the screens (UTF-8 throughout).
#include <string>
#include <string_view>

namespace kivo {

// True for the Unicode separators (Zs, Zl, Zp) and the line-break controls
// U+0009 to U+000D and U+0085.
bool isWhitespaceOrNewline(char32_t c);

// The text without white space and line breaks at either end.
std::string trimWhitespaceAndNewlines(std::string_view text);

}  // namespace kivo
