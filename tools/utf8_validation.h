#pragma once
// Strict UTF-8 checking for the tool's input, so that a bad byte is reported
// with its line rather than silently turned into a replacement character.
#include <cstddef>
#include <optional>
#include <string_view>

namespace kivo {

// Offset of the first byte that does not begin a well-formed UTF-8 sequence
// (overlong forms, surrogates and code points above U+10FFFF are ill-formed);
// nothing when the whole text is well formed.
std::optional<std::size_t> firstInvalidUtf8Byte(std::string_view text);

}  // namespace kivo
