#include "ui/notice_overlay.h"

#include <adwaita.h>

#include <sigc++/adaptors/track_obj.h>

namespace kivo {

NoticeOverlay::NoticeOverlay(Gtk::Widget& content, BrowserBindings& bindings) {
    set_hexpand(true);
    set_vexpand(true);
    overlay_ = adw_toast_overlay_new();
    gtk_widget_set_hexpand(overlay_, TRUE);
    gtk_widget_set_vexpand(overlay_, TRUE);
    adw_toast_overlay_set_child(ADW_TOAST_OVERLAY(overlay_), content.gobj());
    gtk_box_append(gobj(), overlay_);
    // Ends with the overlay.
    bindings.loadFailed.connect(sigc::track_obj([this](const std::string& notice) { showNotice(notice); }, *this));
}

NoticeOverlay::~NoticeOverlay() {
    // The content belongs to the window, not to the overlay.
    adw_toast_overlay_set_child(ADW_TOAST_OVERLAY(overlay_), nullptr);
    gtk_box_remove(gobj(), overlay_);
}

void NoticeOverlay::showNotice(const std::string& text) {
    // A label of its own, wrapped: the engine's reason is often longer than a phone's width.
    GtkWidget* label = gtk_label_new(text.c_str());
    gtk_label_set_wrap(GTK_LABEL(label), TRUE);
    gtk_label_set_wrap_mode(GTK_LABEL(label), PANGO_WRAP_WORD_CHAR);
    gtk_label_set_xalign(GTK_LABEL(label), 0);
    AdwToast* toast = adw_toast_new("");
    adw_toast_set_custom_title(toast, label);
    // A newer failure replaces the notice on screen rather than queueing behind it.
    adw_toast_set_priority(toast, ADW_TOAST_PRIORITY_HIGH);
    adw_toast_overlay_add_toast(ADW_TOAST_OVERLAY(overlay_), toast);
}

}  // namespace kivo
