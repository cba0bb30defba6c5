#pragma once
// Turns free Chinese address text (as copied from a chat or an order) into an
// AddressEntry: recipient, mobile number, province, city, district and street.
#include <optional>
#include <string_view>

#include <unicode/unistr.h>

#include "model/records.h"

namespace kivo {

struct AddressParser {
    // Never fails: every text, also an empty one, yields a record with a fresh
    // random id and the label "公司"; fields not found are empty. The text is
    // UTF-8; an invalid byte sequence reads as U+FFFD. The compiled patterns are
    // shared and the matchers per thread, but the fresh id comes from Uuid::random,
    // which is not synchronised: call from one thread at a time (the main thread).
    static AddressEntry parse(std::string_view utf8);

    AddressParser() = delete;

private:
    enum class RegionKind { province, city, area };

    struct RegionMatch {
        icu::UnicodeString text;       // the region name, e.g. "广东省"
        icu::UnicodeString remaining;  // what follows it, trimmed
    };

    // True when the text holds any region keyword (省, 市, 区, ...) as a substring.
    static bool containsRegionKeyword(const icu::UnicodeString& text);
    // The region of the given kind at the very start of the trimmed text, if any.
    static std::optional<RegionMatch> matchRegion(const icu::UnicodeString& in, RegionKind kind);
};

}  // namespace kivo
