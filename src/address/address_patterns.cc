#include "address/address_patterns.h"

#include <array>
#include <memory>

namespace kivo::address_patterns {

namespace {

constexpr std::size_t kPatternCount = 4;

// "\u4e00" is the engine's own escape for U+4E00. The region repetitions are
// lazy: the shortest run of ideographs that completes the name wins, so that
// "广东省深圳市" reads as the province "广东省" followed by the city "深圳市"
// rather than one province "广东省深圳市".
constexpr std::array<const char16_t*, kPatternCount> kSources = {
    u"1[3-9]\\d{9}",
    u"^[\\u4e00-\\u9fa5]{2,8}?(省|市|自治区)",
    u"^[\\u4e00-\\u9fa5]{2,8}?市",
    u"^[\\u4e00-\\u9fa5]{2,8}?(区|县|旗)",
};

// Compiled with no flags: case-sensitive, "^" only at the start of the text.
// A pattern that fails to compile stays null and is treated as never matching.
const std::array<std::unique_ptr<icu::RegexPattern>, kPatternCount>& compiledPatterns() {
    static const auto patterns = [] {
        std::array<std::unique_ptr<icu::RegexPattern>, kPatternCount> compiled;
        for (std::size_t i = 0; i < kPatternCount; ++i) {
            UErrorCode status = U_ZERO_ERROR;
            UParseError parseError;
            compiled[i].reset(icu::RegexPattern::compile(icu::UnicodeString(kSources[i]), 0,
                                                         parseError, status));
            if (U_FAILURE(status)) compiled[i].reset();
        }
        return compiled;
    }();
    return patterns;
}

}  // namespace

icu::RegexMatcher* matcherOn(Pattern pattern, const icu::UnicodeString& input) {
    const auto index = static_cast<std::size_t>(pattern);
    thread_local std::array<std::unique_ptr<icu::RegexMatcher>, kPatternCount> matchers;
    std::unique_ptr<icu::RegexMatcher>& matcher = matchers[index];
    if (!matcher) {
        const icu::RegexPattern* compiled = compiledPatterns()[index].get();
        if (compiled == nullptr) return nullptr;
        UErrorCode status = U_ZERO_ERROR;
        matcher.reset(compiled->matcher(status));
        if (U_FAILURE(status)) {
            matcher.reset();
            return nullptr;
        }
    }
    matcher->reset(input);
    return matcher.get();
}

}  // namespace kivo::address_patterns
