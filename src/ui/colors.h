#pragma once
// Group colours: the stored "#RRGGBB" text and the colour shown for it.
#include <string>
#include <string_view>

namespace kivo {

struct Rgba {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    double alpha = 1.0;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

// What a colour text that cannot be read shows as.
inline constexpr Rgba kSystemBlue{0.0, 122.0 / 255.0, 1.0, 1.0};
// The colour of a new group, and of an identity's dot when its group is gone.
inline constexpr const char* kNewGroupColor = "#EC4899";
inline constexpr const char* kMissingGroupColor = "#888888";

// "#" signs at both ends are ignored; anything but six hex digits is system blue.
Rgba groupColor(std::string_view text);

// "#RRGGBB" from components truncated toward zero after scaling by 255; alpha is dropped.
std::string hexString(const Rgba& color);

}  // namespace kivo
