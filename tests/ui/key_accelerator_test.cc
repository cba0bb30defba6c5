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

}  // namespace
}  // namespace kivo
