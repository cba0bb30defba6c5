/*
 * Finds a mainland mobile number in decoded address text and cuts it out, leaving one space where
 * it stood so the neighbouring words stay apart. Eleven contiguous digits starting 1[3-9] are
 * searched first, and the grouped 3-4-4 form only when none exist. A country code directly in
 * front goes with the first match.
 */
#include "address/phone_number.h"

#include <array>
#include <string_view>

#include "address/unicode_text.h"

namespace kivo::address_phone {

namespace {

using address_text::isDecimalDigit;

constexpr std::size_t kLength = 11;
// Half-width and full-width forms are listed separately because the comparison is code point by
// code point.
constexpr std::array<std::u32string_view, 6> kCountryCodes = {U"(+86)", U"（+86）", U"+86", U"＋86", U"0086", U"（＋86）"};

bool isMobileStart(std::u32string_view text, std::size_t i) {
    return i + 1 < text.size() && text[i] == U'1' && text[i + 1] >= U'3' && text[i + 1] <= U'9';
}

bool digitsAt(std::u32string_view text, std::size_t from, std::size_t count) {
    if (from + count > text.size()) return false;
    for (std::size_t k = from; k < from + count; ++k) {
        if (!isDecimalDigit(text[k])) return false;
    }
    return true;
}

bool isGroupSeparator(char32_t c) { return c == U' ' || c == U'-' || c == U'－'; }

// Start of a country code standing just before position i, else i.
std::size_t countryCodeStart(std::u32string_view text, std::size_t i) {
    std::size_t end = i;
    // At most one space or dash between code and number is skipped. In 张三 +86 13812345678 the
    // number starts at 7, the space at 6 is skipped, and +86 matches at 3.
    if (end > 0 && isGroupSeparator(text[end - 1])) --end;
    for (std::u32string_view code : kCountryCodes) {
        if (end >= code.size() && text.substr(end - code.size(), code.size()) == code) return end - code.size();
    }
    return i;
}

// 138-1234-5678 or 138 1234 5678, one kind of separator, no digit around it.
std::size_t groupedLength(std::u32string_view text, std::size_t i) {
    if (!isMobileStart(text, i) || (i > 0 && isDecimalDigit(text[i - 1]))) return 0;
    if (!digitsAt(text, i, 3) || i + 13 > text.size()) return 0;
    const char32_t separator = text[i + 3];
    if (!isGroupSeparator(separator) || text[i + 8] != separator) return 0;
    if (!digitsAt(text, i + 4, 4) || !digitsAt(text, i + 9, 4)) return 0;
    if (i + 13 < text.size() && isDecimalDigit(text[i + 13])) return 0;
    return 13;
}

}  // namespace

Taken takeMobileNumber(std::u32string& text) {
    const std::u32string_view view(text);
    for (std::size_t i = 0; i + kLength <= view.size(); ++i) {
        if (!isMobileStart(view, i) || !digitsAt(view, i + 2, kLength - 2)) continue;
        // taken.at is the index of the inserted space in the new text: 张三 +86 13812345678 广州
        // becomes 张三, three spaces, 广州, with at 3.
        Taken taken{std::u32string(view.substr(i, kLength)), 0};
        // Every copy of the number becomes a space; the first takes its country code along.
        std::u32string rest;
        rest.reserve(text.size());
        const std::size_t first = countryCodeStart(view, i);
        rest.append(view.substr(0, first));
        taken.at = rest.size();
        rest += U' ';
        std::size_t from = i + kLength;
        // Later copies lose only their digits; a country code in front of them stays.
        for (std::size_t next = view.find(taken.digits, from); next != std::u32string_view::npos;
             next = view.find(taken.digits, from)) {
            rest.append(view.substr(from, next - from));
            rest += U' ';
            from = next + kLength;
        }
        rest.append(view.substr(from));
        text = std::move(rest);
        return taken;
    }
    // Only the first grouped number is removed.
    for (std::size_t i = 0; i < view.size(); ++i) {
        const std::size_t length = groupedLength(view, i);
        if (length == 0) continue;
        Taken taken;
        for (std::size_t k = i; k < i + length; ++k) {
            if (!isGroupSeparator(view[k])) taken.digits += view[k];
        }
        const std::size_t first = countryCodeStart(view, i);
        taken.at = first;
        std::u32string rest(view.substr(0, first));
        rest += U' ';
        rest.append(view.substr(i + length));
        text = std::move(rest);
        return taken;
    }
    // With no number the text is left untouched and digits stays empty.
    return {};
}

}  // namespace kivo::address_phone
