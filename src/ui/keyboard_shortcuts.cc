/*
 * Splits a shortcut's accelerator string into single accelerators and runs the commands that
 * belong to the content model.
 */
#include "ui/keyboard_shortcuts.h"

#include <algorithm>

#include "ui/content_model.h"

namespace kivo {

std::vector<std::string_view> acceleratorsOf(const KeyboardShortcut& shortcut) {
    std::vector<std::string_view> out;
    std::string_view rest = shortcut.accelerators;
    while (!rest.empty()) {
        // With no space left, find returns npos and min clamps it to the string's end; for "F5
        // <Control>r" this gives "F5", then "<Control>r".
        const std::size_t end = std::min(rest.find(' '), rest.size());
        // A zero length comes from leading or repeated spaces; empty pieces are skipped.
        if (end > 0) out.push_back(rest.substr(0, end));
        // The +1 drops the space, and min stops at the end when no space follows.
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return out;
}

bool runKeyCommand(KeyCommand command, ContentModel& model) {
    switch (command) {
    case KeyCommand::editAddress: model.beginAddressEditing(); return true;
    case KeyCommand::reload: model.reload(); return true;
    case KeyCommand::back: model.back(); return true;
    case KeyCommand::forward: model.forward(); return true;
    case KeyCommand::quit:
    case KeyCommand::showShortcuts: return false;
    }
    // This is reached only for a value outside the enum.
    return false;
}

}  // namespace kivo
