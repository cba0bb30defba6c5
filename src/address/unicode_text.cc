#include "address/unicode_text.h"

#include <memory>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>

namespace kivo::address_text {

namespace {

constexpr char16_t kSpace = u' ';
constexpr UChar32 kFirstIdeograph = 0x4E00;  // "一"
constexpr UChar32 kLastIdeograph = 0x9FA5;   // "鿥"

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

bool isIdeographUnit(char16_t c) { return c >= kFirstIdeograph && c <= kLastIdeograph; }

// One user-perceived character [start, end) compared as a code-point sequence
// against the one-code-point bounds: a mark after "鿥" sorts above it.
bool graphemeWithinIdeographs(const icu::UnicodeString& text, int start, int end) {
    const UChar32 first = text.char32At(start);
    if (first < kFirstIdeograph || first > kLastIdeograph) return false;
    if (first == kLastIdeograph) return end - start == 1;
    return true;
}

}  // namespace

bool isTrimmableSpace(char16_t c) {
    return c == u'\t' || u_charType(c) == U_SPACE_SEPARATOR;
}

icu::UnicodeString trimmed(const icu::UnicodeString& text) {
    int start = 0;
    int end = text.length();
    while (start < end && isTrimmableSpace(text[start])) ++start;
    while (end > start && isTrimmableSpace(text[end - 1])) --end;
    if (start == 0 && end == text.length()) return text;
    return icu::UnicodeString(text, start, end - start);
}

std::vector<icu::UnicodeString> splitAtSpaces(const icu::UnicodeString& text) {
    std::vector<icu::UnicodeString> pieces;
    const int length = text.length();
    int start = 0;
    while (start < length) {
        int end = text.indexOf(kSpace, start);
        if (end < 0) end = length;
        if (end > start) pieces.emplace_back(text, start, end - start);
        start = end + 1;
    }
    return pieces;
}

icu::UnicodeString joinWithSpaces(const std::vector<icu::UnicodeString>& pieces) {
    icu::UnicodeString joined;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) joined.append(kSpace);
        joined.append(pieces[i]);
    }
    return joined;
}

int graphemeCount(const icu::UnicodeString& text) {
    icu::BreakIterator* breaks = characterBreaks();
    if (breaks == nullptr) return text.countChar32();
    breaks->setText(text);
    int count = 0;
    breaks->first();
    while (breaks->next() != icu::BreakIterator::DONE) ++count;
    return count;
}

icu::UnicodeString dropGraphemes(const icu::UnicodeString& text, int n) {
    icu::BreakIterator* breaks = characterBreaks();
    if (breaks == nullptr) return icu::UnicodeString(text, text.moveIndex32(0, n));
    breaks->setText(text);
    int position = breaks->first();
    for (int i = 0; i < n; ++i) {
        position = breaks->next();
        if (position == icu::BreakIterator::DONE) return {};
    }
    return icu::UnicodeString(text, position);
}

bool isTwoToFourIdeographs(const icu::UnicodeString& text) {
    const int length = text.length();
    if (length == 0 || !isIdeographUnit(text[0])) return false;

    // Common case: nothing but ideographs, each one character on its own.
    bool onlyIdeographs = true;
    for (int i = 1; i < length && onlyIdeographs; ++i) onlyIdeographs = isIdeographUnit(text[i]);
    if (onlyIdeographs) return length >= 2 && length <= 4;

    // Marks or joiners may cling to an ideograph; judge whole characters.
    icu::BreakIterator* breaks = characterBreaks();
    if (breaks == nullptr) return false;
    breaks->setText(text);
    int count = 0;
    int start = breaks->first();
    for (int end = breaks->next(); end != icu::BreakIterator::DONE; start = end, end = breaks->next()) {
        if (++count > 4 || !graphemeWithinIdeographs(text, start, end)) return false;
    }
    return count >= 2;
}

}  // namespace kivo::address_text
