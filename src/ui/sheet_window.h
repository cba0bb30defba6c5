#pragma once
// A sheet: a modal window over the main window (or over the identity list) with an inline
// title and toolbar buttons. Closing it by the window manager asks its model to close the
// sheet; the sheet host then hides it (and destroys it on a later turn).
#include <functional>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/headerbar.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include "browser/main_loop_tasks.h"

namespace kivo {

class SheetWindow : public Gtk::Window {
public:
    // `dismiss` closes the sheet in its model; it runs on a later turn of the main loop.
    SheetWindow(Gtk::Window& parent, const std::string& title, std::function<void()> dismiss);

    // Escape: what the sheet's own "完成" or back does. Closes the sheet unless overridden.
    virtual void escape() { close(); }
    // Before a sheet kept hidden between openings is shown again.
    virtual void reopen() {}

    void setTitle(const std::string& title) {
        title_.set_text(title);
        set_title(title);
    }
    // The cancellation place (leading) and the confirmation place (trailing).
    Gtk::Button& addLeadingButton(const std::string& label, std::function<void()> action);
    Gtk::Button& addTrailingButton(const std::string& label, std::function<void()> action);
    void packTrailing(Gtk::Widget& widget) { header_.pack_end(widget); }
    // The sheet's content below the title.
    void setContent(Gtk::Widget& content);
    Gtk::Box& body() { return body_; }

private:
    Gtk::HeaderBar header_;
    Gtk::Label title_;
    Gtk::Box body_;
    std::function<void()> dismiss_;
    MainLoopTasks tasks_;
};

}  // namespace kivo
