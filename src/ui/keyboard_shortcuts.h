#pragma once
// The main window's keyboard shortcuts: one table for the keys, what they do and the
// Chinese names the shortcuts window lists them under.
#include <array>
#include <string_view>
#include <vector>

namespace kivo {

class ContentModel;

enum class KeyCommand { editAddress, reload, back, forward, quit, showShortcuts };

struct KeyboardShortcut {
    KeyCommand command;
    std::string_view accelerators;  // GTK accelerator names, separated by spaces
    std::string_view title;
};

inline constexpr std::array<KeyboardShortcut, 6> kKeyboardShortcuts = {{
    {KeyCommand::editAddress, "<Control>l F6", "编辑网址"},
    {KeyCommand::reload, "F5 <Control>r", "刷新"},
    {KeyCommand::back, "<Alt>Left", "后退"},
    {KeyCommand::forward, "<Alt>Right", "前进"},
    {KeyCommand::quit, "<Control>q", "退出"},
    {KeyCommand::showShortcuts, "<Control>question", "键盘快捷键"},
}};

// Each accelerator of a shortcut, in the order written.
std::vector<std::string_view> acceleratorsOf(const KeyboardShortcut& shortcut);

// Runs the commands that act on the screen model; quitting and the shortcuts window belong
// to the window and are not handled here (false).
bool runKeyCommand(KeyCommand command, ContentModel& model);

}  // namespace kivo
