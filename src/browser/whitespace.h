#pragma once
// Trimming with the whitespace-and-newline set the browser uses for typed addresses and
// selections: Unicode space separators, tab, U+000A to U+000D, U+0085, U+2028 and U+2029.
#include <string>
#include <string_view>

namespace kivo {

bool isWhitespaceOrNewline(char32_t c);

// `text` is UTF-8; bytes that are not valid UTF-8 count as non-space.
std::string trimWhitespaceAndNewlines(std::string_view text);

}  // namespace kivo
