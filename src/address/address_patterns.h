#pragma once
// The address parser's regular expressions, compiled once per process, with one
// matcher per thread so that no call compiles or allocates a matcher again.
#include <unicode/regex.h>
#include <unicode/unistr.h>

namespace kivo::address_patterns {

enum class Pattern {
    mobile,    // a mainland mobile number anywhere in the text
    province,  // at the start: 2 to 8 ideographs, then 省, 市 or 自治区
    city,      // at the start: 2 to 8 ideographs, then 市
    area,      // at the start: 2 to 8 ideographs, then 区, 县 or 旗
};

// The calling thread's matcher for the pattern, reset to search the input (which
// must outlive the use of the matcher); null when the pattern did not compile.
icu::RegexMatcher* matcherOn(Pattern pattern, const icu::UnicodeString& input);

}  // namespace kivo::address_patterns
