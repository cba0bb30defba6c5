/*
 * Converts between a group's stored "#RRGGBB" text and Rgba components, and checks colours typed
 * by hand. groupColor strips '#' signs and reads six hex digits, falling back to system blue.
 * hexString goes the other way, scaling by 255 and truncating. customColorHex normalises valid
 * input to upper case.
 */
#include "ui/colors.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "model/text.h"

namespace kivo {

namespace {

// A signed base-16 number with an optional leading sign, all other characters hex digits.
std::optional<std::int64_t> parseSignedHex(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return std::nullopt;
        value = value * 16 + digit;  // at most six digits: no overflow
    }
    return negative ? -value : value;
}

// Scaled and truncated; values the colour chooser never gives (NaN, huge) become 0.
long long scaledComponent(double component) {
    const double scaled = component * 255.0;
    // Converting a NaN, infinite or out-of-range double to an integer is undefined, so these are
    // turned into 0 before the cast.
    if (!std::isfinite(scaled) || std::fabs(scaled) > 1e15) return 0;
    return static_cast<long long>(scaled);
}

}  // namespace

Rgba groupColor(std::string_view text) {
    while (!text.empty() && text.front() == '#') text.remove_prefix(1);
    while (!text.empty() && text.back() == '#') text.remove_suffix(1);
    // For example, "##3B82F6#" is trimmed to "3B82F6", which gives red 0x3B/255, green 0x82/255
    // and blue 0xF6/255.
    if (text.size() != 6) return kSystemBlue;
    const auto value = parseSignedHex(text);
    if (!value) return kSystemBlue;
    const std::int64_t v = *value;
    return Rgba{static_cast<double>((v >> 16) & 0xFF) / 255.0, static_cast<double>((v >> 8) & 0xFF) / 255.0,
                static_cast<double>(v & 0xFF) / 255.0, 1.0};
}

std::string hexString(const Rgba& color) {
    char text[64];
    // For example, red 0.5 scales to 127.5, truncates to 127 and prints as "7F".
    std::snprintf(text, sizeof text, "#%02llX%02llX%02llX", static_cast<unsigned long long>(scaledComponent(color.red)),
                  static_cast<unsigned long long>(scaledComponent(color.green)),
                  static_cast<unsigned long long>(scaledComponent(color.blue)));
    return text;
}

std::optional<std::string> customColorHex(std::string_view text) {
    const std::string trimmed = trimWhitespaceAndNewlines(text);
    std::string_view digits = trimmed;
    // At most one leading '#' is removed here, unlike groupColor, so "##3B82F6" is refused.
    if (!digits.empty() && digits.front() == '#') digits.remove_prefix(1);
    if (digits.size() != 6) return std::nullopt;
    std::string hex = "#";
    for (char c : digits) {
        // Lower-case letters become upper case before the check, so "3b82f6" is stored as
        // "#3B82F6".
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return std::nullopt;
        hex.push_back(c);
    }
    return hex;
}

}  // namespace kivo
