#pragma once
// "快捷入口": a grid of web shortcuts whose addresses are edited in place, back and forward,
// the address book, the settings and the clearing of the current identity's website data.
#include <cstddef>
#include <vector>

#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/grid.h>

#include "ui/sheet_window.h"

namespace kivo {

class ContentModel;

class ShortcutsSheet : public SheetWindow {
public:
    ShortcutsSheet(Gtk::Window& parent, ContentModel& model);
    ~ShortcutsSheet() override;

    // The cells in store order, for tests.
    std::size_t cellCount() const { return cells_.size(); }
    Gtk::Button& tile(std::size_t position);
    Gtk::Entry& urlEntry(std::size_t position);
    Gtk::Button& useCurrentPageButton(std::size_t position);
    Gtk::Button& forwardButton() { return *forward_; }

private:
    class Cell;
    // Redraws from the store. The grid is rebuilt only when the shortcuts themselves change,
    // not their addresses, so a field being typed in stays where it is.
    void refresh();

    ContentModel& model_;
    Gtk::Grid grid_;
    std::vector<Cell*> cells_;  // owned by the grid
    Gtk::Button* forward_ = nullptr;
};

}  // namespace kivo
