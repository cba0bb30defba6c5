#pragma once
// Text routines the address parser needs, on UTF-16 text, with the exact
// character notions it relies on.
#include <vector>

#include <unicode/unistr.h>

namespace kivo::address_text {

// Whitespace for trimming: the Unicode space separators (Zs) and the tab;
// line breaks are not in the set.
bool isTrimmableSpace(char16_t c);
icu::UnicodeString trimmed(const icu::UnicodeString& text);

// Pieces between U+0020 spaces, empty pieces dropped. Nothing else separates.
std::vector<icu::UnicodeString> splitAtSpaces(const icu::UnicodeString& text);
icu::UnicodeString joinWithSpaces(const std::vector<icu::UnicodeString>& pieces);

// Number of user-perceived characters (extended grapheme clusters).
int graphemeCount(const icu::UnicodeString& text);
// The text without its first n user-perceived characters.
icu::UnicodeString dropGraphemes(const icu::UnicodeString& text, int n);

// True when the text has 2 to 4 user-perceived characters and each of them lies
// between "一" (U+4E00) and "鿥" (U+9FA5), compared in code-point order.
bool isTwoToFourIdeographs(const icu::UnicodeString& text);

}  // namespace kivo::address_text
