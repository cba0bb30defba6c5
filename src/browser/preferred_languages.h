#pragma once
// The languages pages are asked for (the Accept-Language of every request, and
// navigator.languages): the user's locale when it names a language, otherwise Chinese.
#include <string>
#include <vector>

namespace kivo {

// The locale variables that name the language of messages, as the environment gives them
// (empty when unset). The first non-empty of LC_ALL, LC_MESSAGES and LANG decides.
struct LocaleSettings {
    std::string lcAll;
    std::string lcMessages;
    std::string lang;
};

inline constexpr const char* kFallbackLanguages[] = {"zh-CN", "zh"};

// "en_US.UTF-8" gives {"en-US", "en"}, "de" gives {"de"}; "C", "POSIX", nothing, or a
// value that names no language gives {"zh-CN", "zh"}.
std::vector<std::string> preferredLanguages(const LocaleSettings& locale);

LocaleSettings localeFromEnvironment();

}  // namespace kivo
