// The rules behind the desktop habits, without a display: the batch count as typed, colours
// typed by hand, and the keyboard shortcuts' table and commands.
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "screen_fixture.h"
#include "ui/colors.h"
#include "ui/keyboard_shortcuts.h"

namespace kivo {
namespace {

TEST(BatchCountText, KeepsTheLastValidCountForTextThatIsNoNumber) {
    const std::vector<std::tuple<std::string, int, int>> cases = {
        {"25", 10, 25},      {" 7 ", 10, 7},  {"０３", 10, 3}, {"0", 10, 1},       {"500", 10, 200},
        {"99999999999", 10, 200}, {"abc", 25, 25}, {"2a", 25, 25}, {"", 25, 25},  {"-5", 25, 25},
        {"1.5", 25, 25},     {"\xff", 25, 25},
    };
    for (const auto& [text, current, expected] : cases) EXPECT_EQ(batchCountFromText(text, current), expected) << text;
}

TEST(CustomColor, TakesSixHexDigitsWithOrWithoutTheSign) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"#123abc", "#123ABC"}, {"ec4899", "#EC4899"}, {"  #FFFFFF \n", "#FFFFFF"}, {"#FFF", std::nullopt},
        {"#1234567", std::nullopt}, {"红色", std::nullopt}, {"#12345G", std::nullopt}, {"", std::nullopt},
        {"##123456", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(customColorHex(text), expected) << text;
    for (const NamedColor& preset : kGroupPalette) EXPECT_EQ(customColorHex(preset.hex), preset.hex);
}

TEST(KeyboardShortcuts, EveryKeyParsesAndNoneIsBoundTwice) {
    std::set<std::string> seen;
    for (const KeyboardShortcut& shortcut : kKeyboardShortcuts) {
        EXPECT_FALSE(shortcut.title.empty());
        std::string all(shortcut.accelerators);
        std::size_t start = 0;
        while (start < all.size()) {
            std::size_t end = all.find(' ', start);
            if (end == std::string::npos) end = all.size();
            const std::string accelerator = all.substr(start, end - start);
            guint key = 0;
            GdkModifierType mods{};
            EXPECT_TRUE(gtk_accelerator_parse(accelerator.c_str(), &key, &mods)) << accelerator;
            EXPECT_NE(key, 0u) << accelerator;
            EXPECT_TRUE(seen.insert(std::to_string(key) + "/" + std::to_string(mods)).second) << accelerator;
            start = end + 1;
        }
    }
}

using KeyCommandTest = test::ScreenTest;

TEST_F(KeyCommandTest, ActOnTheScreenAndForwardNeedsHistory) {
    EXPECT_TRUE(runKeyCommand(KeyCommand::editAddress, *model));
    EXPECT_TRUE(model->state().addressEditing);
    EXPECT_TRUE(model->state().addressFocused);

    EXPECT_TRUE(runKeyCommand(KeyCommand::reload, *model));
    EXPECT_TRUE(runKeyCommand(KeyCommand::forward, *model));  // no forward history: nothing sent
    EXPECT_TRUE(runKeyCommand(KeyCommand::back, *model));
    model->bindings().canGoForward.set(true);
    EXPECT_TRUE(runKeyCommand(KeyCommand::forward, *model));
    const std::vector<NavCommand> expected = {nav::Reload{}, nav::Back{}, nav::Forward{}};
    EXPECT_EQ(sent->list, expected);
    // The window's own commands are not the model's.
    EXPECT_FALSE(runKeyCommand(KeyCommand::quit, *model));
    EXPECT_FALSE(runKeyCommand(KeyCommand::showShortcuts, *model));
}

}  // namespace
}  // namespace kivo
