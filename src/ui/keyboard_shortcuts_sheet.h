#pragma once
// "键盘快捷键": the main window's keys, listed from the one table they are bound from.
#include <functional>

#include "ui/sheet_window.h"

namespace kivo {

class KeyboardShortcutsSheet : public SheetWindow {
public:
    KeyboardShortcutsSheet(Gtk::Window& parent, std::function<void()> dismiss);
};

}  // namespace kivo
