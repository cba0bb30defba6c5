/*
 * A titled sheet with an empty body, whose "完成" button and window close both call `done`.
 */
#include "ui/placeholder_sheet.h"

namespace kivo {

PlaceholderSheet::PlaceholderSheet(Gtk::Window& parent, const std::string& title, std::function<void()> done)
    : SheetWindow(parent, title, done) {
    addTrailingButton("完成", done);
    auto* empty = Gtk::make_managed<Gtk::Box>();
    setContent(*empty);
}

}  // namespace kivo
