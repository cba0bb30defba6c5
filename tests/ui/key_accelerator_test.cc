// The keyboard shortcuts' table read by GTK's own accelerator parser: every key parses and
// none is bound twice.
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <set>
#include <string>

#include "ui/keyboard_shortcuts.h"

namespace kivo {
namespace {

TEST(KeyboardShortcuts, EveryKeyParsesAndNoneIsBoundTwice) {
    std::set<std::string> seen;
    for (const KeyboardShortcut& shortcut : kKeyboardShortcuts) {
        EXPECT_FALSE(shortcut.title.empty());
        for (std::string_view written : acceleratorsOf(shortcut)) {
            const std::string accelerator(written);
            guint key = 0;
            GdkModifierType mods{};
            EXPECT_TRUE(gtk_accelerator_parse(accelerator.c_str(), &key, &mods)) << accelerator;
            EXPECT_NE(key, 0u) << accelerator;
            EXPECT_TRUE(seen.insert(std::to_string(key) + "/" + std::to_string(mods)).second) << accelerator;
        }
    }
}

}  // namespace
}  // namespace kivo
