#pragma once
// Sheets whose content arrives with the shortcuts, settings and address book screens: for
// now a titled sheet with its "完成" button.
#include "ui/sheet_window.h"

namespace kivo {

class PlaceholderSheet : public SheetWindow {
public:
    PlaceholderSheet(Gtk::Window& parent, const std::string& title, std::function<void()> done);
};

}  // namespace kivo
