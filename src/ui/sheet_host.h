#pragma once
// The sheets' windows. One table says, for every sheet, which sheet it stacks over, whether
// its window is kept hidden between openings and how the window is made. The host makes the
// windows follow the model's OpenSheets, and reports a sheet's window leaving the screen so
// that "close this, then do that" goes on.
#include <map>
#include <memory>

#include <gtkmm/window.h>
#include <sigc++/trackable.h>

#include "browser/main_loop_tasks.h"
#include "ui/open_sheets.h"
#include "ui/sheet_window.h"

namespace kivo {

class ContentModel;

class SheetHost : public sigc::trackable {
public:
    // Both must outlive the host. Sheets without a parent sheet stack over `main`.
    SheetHost(Gtk::Window& main, ContentModel& model);
    SheetHost(const SheetHost&) = delete;
    SheetHost& operator=(const SheetHost&) = delete;
    ~SheetHost();

    // The sheet's window while it is on screen; null otherwise.
    SheetWindow* window(Sheet sheet) const;
    // Builds the hidden window of a sheet kept between openings ahead of its first opening,
    // so that the first opening is as quick as the later ones.
    void prepare(Sheet sheet);

    struct Row;

private:
    // Sheets over other sheets leave before them and come after them.
    void sync();
    // Open, and the sheet it stacks over is on screen too.
    bool wanted(Sheet sheet) const;
    void show(const Row& row);
    void hide(const Row& row);
    std::unique_ptr<SheetWindow> make(const Row& row, Gtk::Window& parent);

    Gtk::Window& main_;
    ContentModel& model_;
    std::map<Sheet, std::unique_ptr<SheetWindow>> shown_;
    std::map<Sheet, std::unique_ptr<SheetWindow>> kept_;  // hidden until the next opening
    MainLoopTasks tasks_;
};

}  // namespace kivo
