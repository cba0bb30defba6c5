#pragma once
// A titled text field in a boxed list (libadwaita's entry row): the title stands in the
// field while it is empty and above the text once it is filled, so a filled form still says
// which field is which. The title is also the field's accessible name.
#include <functional>
#include <memory>
#include <string>

#include <glibmm/ustring.h>
#include <gtk/gtk.h>
#include <gtkmm/enums.h>

namespace kivo {

class EntryRow {
public:
    explicit EntryRow(const std::string& title);
    ~EntryRow();
    EntryRow(const EntryRow&) = delete;
    EntryRow& operator=(const EntryRow&) = delete;

    // The row to put into a list box (gtk_list_box_append); it stays ours as well.
    GtkWidget* widget() const { return row_.get(); }

    Glib::ustring get_text() const;
    void set_text(const Glib::ustring& text);
    Gtk::InputPurpose get_input_purpose() const;
    void set_input_purpose(Gtk::InputPurpose purpose);
    // Runs on every change of the text, typed or set.
    void onChanged(std::function<void()> changed) { changed_ = std::move(changed); }

private:
    std::unique_ptr<GtkWidget, void (*)(gpointer)> row_;
    std::function<void()> changed_;
};

}  // namespace kivo
