// The rules behind the desktop habits, without a display: the batch count as typed, colours
// typed by hand, and the keyboard shortcuts' commands (their keys as GTK reads them are in
// key_accelerator_test.cc).
#include <gtest/gtest.h>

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
