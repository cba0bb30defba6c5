/*
 * Wraps a libadwaita entry row in a C++ object that owns a sunk reference to it, sets its title,
 * forwards its "changed" signal to the onChanged callback, and passes text and input purpose
 * through the GtkEditable and AdwEntryRow calls.
 */
#include "ui/entry_row.h"

#include <adwaita.h>


namespace kivo {

EntryRow::EntryRow(const std::string& title)
    : row_(GTK_WIDGET(g_object_ref_sink(adw_entry_row_new())), g_object_unref) {
    adw_preferences_row_set_title(ADW_PREFERENCES_ROW(row_.get()), title.c_str());
    // The row is the text field assistive tools see; its title label names it already.
    g_signal_connect(row_.get(), "changed", G_CALLBACK(+[](GtkEditable*, EntryRow* self) {
                         if (self->changed_) self->changed_();
                     }),
                     this);
}

// The handler carrying `this` is disconnected, so a row still held by a list box never calls into
// a destroyed wrapper.
EntryRow::~EntryRow() { g_signal_handlers_disconnect_by_data(row_.get(), this); }

Glib::ustring EntryRow::get_text() const { return gtk_editable_get_text(GTK_EDITABLE(row_.get())); }

void EntryRow::set_text(const Glib::ustring& text) { gtk_editable_set_text(GTK_EDITABLE(row_.get()), text.c_str()); }

Gtk::InputPurpose EntryRow::get_input_purpose() const {
    return static_cast<Gtk::InputPurpose>(adw_entry_row_get_input_purpose(ADW_ENTRY_ROW(row_.get())));
}

void EntryRow::set_input_purpose(Gtk::InputPurpose purpose) {
    adw_entry_row_set_input_purpose(ADW_ENTRY_ROW(row_.get()), static_cast<GtkInputPurpose>(purpose));
}

}  // namespace kivo
