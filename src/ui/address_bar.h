#pragma once
// What the address field does with typed text, and what the capsule shows when not editing.
#include <optional>
#include <string>
#include <string_view>

#include "browser/nav_command.h"

namespace kivo {

// Text without a host goes to this web search as the value of `q`.
inline constexpr std::string_view kWebSearchPrefix = "https://www.bing.com/search?q=";
inline constexpr std::string_view kAddressPlaceholder = "网址或搜索词";
inline constexpr std::string_view kEmptyHostText = "搜索或输入网址";

struct NavigateResult {
    std::optional<std::string> urlText;  // the new field text; none leaves the field as typed
    NavCommand command;
};

// The command for submitted field text; none when the text leads nowhere (nothing changes).
std::optional<NavigateResult> navigateResult(std::string_view urlText);

// Trimmed text that reads as words to search for rather than an address: it holds white
// space, or the part before its first "/" has no "." and no ":" and is not "localhost".
bool isSearchText(std::string_view trimmed);

// UTF-8 bytes percent-encoded for a query value: only unreserved characters stay.
std::string percentEncodeQueryValue(std::string_view text);

// The capsule label: the host of a web address, else the trimmed text, or a prompt.
std::string hostText(std::string_view urlText);

}  // namespace kivo
