/*
 * Builds a sheet's modal window over its parent: a header bar with the title label and the
 * buttons, above a vertical body box. A close request from the window manager is refused and
 * answered by posting `dismiss` to tasks_, so the window stays on screen until the model has
 * closed the sheet.
 */
#include "ui/sheet_window.h"

#include <gtkmm/shortcutcontroller.h>

namespace kivo {

SheetWindow::SheetWindow(Gtk::Window& parent, const std::string& title, std::function<void()> dismiss)
    : title_(title), body_(Gtk::Orientation::VERTICAL, 0), dismiss_(std::move(dismiss)) {
    set_transient_for(parent);
    set_modal(true);
    set_destroy_with_parent(true);
    // Starts from 390×844 and lets the parent's default size overwrite it; a size that is not
    // positive falls back. A parent of 400×900 gives 400×840, and a parent with no default width
    // gives 390 wide.
    int width = 390;
    int height = 844;
    parent.get_default_size(width, height);
    set_default_size(width > 0 ? width : 390, height > 0 ? height - 60 : 784);
    set_title(title);  // the window's name for assistive tools
    title_.add_css_class("title");
    header_.set_title_widget(title_);
    header_.set_show_title_buttons(false);
    set_titlebar(header_);
    set_child(body_);
    // Connected to run before the default handler; returning true stops GTK from closing the
    // window, and dismiss_ runs on a later main-loop turn, outside this signal emission.
    signal_close_request().connect(
        [this] {
            tasks_.post([this] { dismiss_(); });
            return true;  // the sheet host hides the window once the model closed the sheet
        },
        false);
    auto keys = Gtk::ShortcutController::create();
    keys->set_scope(Gtk::ShortcutScope::LOCAL);
    keys->add_shortcut(Gtk::Shortcut::create(Gtk::KeyvalTrigger::create(GDK_KEY_Escape),
                                             Gtk::CallbackAction::create([this](Gtk::Widget&, const Glib::VariantBase&) {
                                                 // Goes through the virtual escape(), so a subclass
                                                 // can replace closing; the base version calls
                                                 // close(), which ends in the close request handled
                                                 // above.
                                                 escape();
                                                 return true;
                                             })));
    add_controller(keys);
}

Gtk::Button& SheetWindow::addLeadingButton(const std::string& label, std::function<void()> action) {
    auto* button = Gtk::make_managed<Gtk::Button>(label);
    button->signal_clicked().connect([action = std::move(action)] { action(); });
    header_.pack_start(*button);
    return *button;
}

Gtk::Button& SheetWindow::addTrailingButton(const std::string& label, std::function<void()> action) {
    auto* button = Gtk::make_managed<Gtk::Button>(label);
    button->add_css_class("suggested-action");
    button->signal_clicked().connect([action = std::move(action)] { action(); });
    header_.pack_end(*button);
    return *button;
}

void SheetWindow::setContent(Gtk::Widget& content) {
    // Vertical expansion lets the content fill the body under the title; each call appends another
    // widget below the ones already there.
    content.set_vexpand(true);
    body_.append(content);
}

}  // namespace kivo
