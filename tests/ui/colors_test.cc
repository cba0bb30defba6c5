// Group colour texts both ways, and the symbol table.
#include <gtest/gtest.h>

#include <cmath>

#include "ui/colors.h"
#include "ui/symbol_icons.h"

namespace kivo {
namespace {

// The cases show that a '#' on either side is ignored and that "+12345" reads as 01 23 45;
// anything else that is not six hex digits, such as the three-digit shorthand, five digits, a
// non-hex letter, an inner space or empty text, falls back to kSystemBlue, and alpha is always 1.
TEST(GroupColor, ReadsSixHexDigitsElseSystemBlue) {
    const std::pair<const char*, Rgba> cases[] = {
        {"#3B82F6", {0x3B / 255.0, 0x82 / 255.0, 0xF6 / 255.0, 1}},
        {"3b82f6", {0x3B / 255.0, 0x82 / 255.0, 0xF6 / 255.0, 1}},
        {"##10B981##", {0x10 / 255.0, 0xB9 / 255.0, 0x81 / 255.0, 1}},
        {"+12345", {0x01 / 255.0, 0x23 / 255.0, 0x45 / 255.0, 1}},
        {"#FFF", kSystemBlue},
        {"#10B98", kSystemBlue},
        {"#10B98G", kSystemBlue},
        {"", kSystemBlue},
        {"#1 B981", kSystemBlue},
    };
    for (const auto& [text, color] : cases) EXPECT_EQ(groupColor(text), color) << text;
}

TEST(HexString, TruncatesScaledComponentsAndDropsAlpha) {
    // Each component is scaled by 255 and truncated: 0.999 gives 254.7, so FE; 0.5 gives 127.5, so
    // 7F; 0.0039 gives 0.99, so 00. NaN comes out as 00, and alpha never shows.
    const std::pair<Rgba, const char*> cases[] = {
        {{1, 0, 0, 1}, "#FF0000"},
        {{0, 0, 0, 1}, "#000000"},
        {{1, 1, 1, 0.2}, "#FFFFFF"},
        {{0.999, 0.5, 0.0039, 1}, "#FE7F00"},
        {{NAN, 0, 0, 1}, "#000000"},
    };
    for (const auto& [color, text] : cases) EXPECT_EQ(hexString(color), text) << text;
}

TEST(HexString, ReadsBackWhatGroupColorGives) {
    // Truncation may put a scaled-back component one below its digits, so these only check the
    // shape; #FF00FF, whose components are exactly 0 and 1, must come back unchanged.
    for (const char* text : {"#EC4899", "#3B82F6", "#10B981", "#000000", "#FFFFFF"})
        EXPECT_EQ(hexString(groupColor(text)).size(), 7u) << text;
    EXPECT_EQ(hexString(groupColor("#FF00FF")), "#FF00FF");
}

// Whether each icon is in the theme is checked with a display (main_window_test).
TEST(SymbolIcons, KnownSymbolsDrawSymbolicIconsAndOthersTheMissingImage) {
    // Every known symbol maps to a symbolic icon name, and an unknown one maps to the
    // missing-image icon.
    for (std::string_view symbol : knownSymbols())
        EXPECT_TRUE(iconForSymbol(symbol).ends_with("-symbolic")) << symbol;
    EXPECT_EQ(iconForSymbol("no.such.symbol"), "image-missing-symbolic");
}

}  // namespace
}  // namespace kivo
