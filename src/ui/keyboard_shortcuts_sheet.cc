/*
 * Lists each entry of kKeyboardShortcuts as a row with its title and its accelerators drawn by
 * GTK, inside a single untitled form section, followed by a caption about Escape. "完成" and the
 * sheet's own dismissal call the same callback.
 */
#include "ui/keyboard_shortcuts_sheet.h"

#include <string>

#include <gtkmm/label.h>
#include <gtkmm/shortcutlabel.h>

#include "ui/form_parts.h"
#include "ui/keyboard_shortcuts.h"

namespace kivo {

KeyboardShortcutsSheet::KeyboardShortcutsSheet(Gtk::Window& parent, std::function<void()> dismiss)
    : SheetWindow(parent, "键盘快捷键", dismiss) {
    addTrailingButton("完成", dismiss);
    // makeForm returns the form and sets the scroller that wraps it; the scroller, not the form,
    // becomes the sheet's content.
    Gtk::Widget* scroller = nullptr;
    Gtk::Box& form = makeForm(scroller);
    auto& list = appendSection(form, "");
    for (const KeyboardShortcut& shortcut : kKeyboardShortcuts) {
        auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 8);
        row->set_margin(10);
        auto* title = Gtk::make_managed<Gtk::Label>(std::string(shortcut.title));
        title->set_xalign(0);
        title->set_hexpand(true);
        row->append(*title);
        // GTK's shortcut label shows several accelerators separated by spaces.
        row->append(*Gtk::make_managed<Gtk::ShortcutLabel>(std::string(shortcut.accelerators)));
        list.append(*row);
    }
    // The caption goes after the section, so it sits below the list.
    form.append(*makeCaption("按 Esc 关闭最上面的页面，和点它的“完成”或返回一样。"));
    setContent(*scroller);
}

}  // namespace kivo
