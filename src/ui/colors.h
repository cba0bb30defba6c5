#pragma once
// Group colours: the stored "#RRGGBB" text and the colour shown for it.
#include <array>
#include <optional>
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

// The group colour picker's preset colours, with the names assistive tools read out.
struct NamedColor {
    const char* hex;
    const char* name;
};
inline constexpr std::array<NamedColor, 12> kGroupPalette = {{
    {"#3B82F6", "蓝色"}, {"#10B981", "绿色"}, {"#F59E0B", "橙色"}, {"#8B5CF6", "紫色"},
    {"#EF4444", "红色"}, {"#06B6D4", "青色"}, {"#EC4899", "粉色"}, {"#84CC16", "黄绿色"},
    {"#EAB308", "黄色"}, {"#F97316", "橘红色"}, {"#64748B", "灰色"}, {"#78350F", "棕色"},
}};

// A colour typed by hand: six hex digits with or without "#", spaces around ignored; the
// stored form "#RRGGBB" in upper case, or none when the text is not such a colour.
std::optional<std::string> customColorHex(std::string_view text);

}  // namespace kivo
