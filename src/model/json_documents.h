#pragma once
// The stored JSON form of the records: one compact UTF-8 array per list, keys in
// field order, upper-case UUIDs, dates as seconds since 2001-01-01 UTC, "/" escaped.
// Decoding fails for the whole document when any record fails.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/records.h"

namespace kivo::json {

// Encoding fails (nullopt) only for text that is not valid UTF-8 or a date that
// is not a finite number.
std::optional<std::string> encode(const std::vector<BrowserProfile>& list);
std::optional<std::string> encode(const std::vector<IdentityGroup>& list);
std::optional<std::string> encode(const std::vector<WebShortcut>& list);
std::optional<std::string> encode(const std::vector<AddressEntry>& list);

std::optional<std::vector<BrowserProfile>> decodeProfiles(std::string_view document);
std::optional<std::vector<IdentityGroup>> decodeGroups(std::string_view document);
std::optional<std::vector<WebShortcut>> decodeShortcuts(std::string_view document);
std::optional<std::vector<AddressEntry>> decodeAddresses(std::string_view document);

}  // namespace kivo::json
