/*
 * Recognizes a region name by its shape alone: two to eight ideographs, then the suffix for the
 * kind, taking the shortest run that reaches a suffix.
 */
#include "address/legacy_regions.h"

#include "address/unicode_text.h"

namespace kivo::legacy_regions {

namespace {

// Length of the kind's suffix at the start of the text, 0 when none.
std::size_t suffixLength(std::u32string_view text, Kind kind) {
    if (text.empty()) return 0;
    const char32_t c = text.front();
    switch (kind) {
        case Kind::province:
            if (c == U'省' || c == U'市') return 1;
            return text.starts_with(U"自治区") ? 3 : 0;
        case Kind::city: return c == U'市' ? 1 : 0;
        case Kind::area: return c == U'区' || c == U'县' || c == U'旗' ? 1 : 0;
    }
    return 0;
}

}  // namespace

std::size_t nameLength(std::u32string_view text, Kind kind) {
    // Returns 0 at the first non-ideograph. For 北京市朝阳区 and the province kind, run 2 finds 市, so
    // the result is 3.
    for (std::size_t run = 1; run <= 8 && run <= text.size(); ++run) {
        if (!address_text::isIdeograph(text[run - 1])) return 0;
        if (run < 2) continue;
        if (const std::size_t suffix = suffixLength(text.substr(run), kind)) return run + suffix;
    }
    return 0;
}

}  // namespace kivo::legacy_regions
