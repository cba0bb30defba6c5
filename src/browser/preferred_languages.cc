#include "browser/preferred_languages.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace kivo {

namespace {

// ASCII only, whatever locale the process runs in.
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool allOf(std::string_view s, bool (*test)(char)) { return std::all_of(s.begin(), s.end(), test); }

std::string mapped(std::string_view s, char (*change)(char)) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), change);
    return out;
}

}  // namespace

std::vector<std::string> preferredLanguages(const LocaleSettings& locale) {
    std::string_view name = !locale.lcAll.empty() ? locale.lcAll
                            : !locale.lcMessages.empty() ? locale.lcMessages
                                                         : locale.lang;
    // language[_territory][.codeset][@modifier]
    name = name.substr(0, name.find_first_of(".@"));
    const auto split = name.find_first_of("_-");
    const std::string_view language = name.substr(0, split);
    const std::string_view territory = split == std::string_view::npos ? std::string_view{} : name.substr(split + 1);

    // ISO 639 codes are two or three letters: "C" and "POSIX" are not languages.
    if (language.size() < 2 || language.size() > 3 || !allOf(language, isLetter))
        return {std::begin(kFallbackLanguages), std::end(kFallbackLanguages)};
    const std::string code = mapped(language, lower);
    const bool region = (territory.size() == 2 && allOf(territory, isLetter)) ||
                        (territory.size() == 3 && allOf(territory, isDigit));
    if (!region) return {code};
    return {code + "-" + mapped(territory, upper), code};
}

LocaleSettings localeFromEnvironment() {
    auto read = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    };
    return {read("LC_ALL"), read("LC_MESSAGES"), read("LANG")};
}

}  // namespace kivo
