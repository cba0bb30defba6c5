#include "ui/notice_overlay.h"

#include <adwaita.h>

namespace kivo {

NoticeOverlay::NoticeOverlay(Gtk::Widget& content, BrowserBindings& bindings) {
    set_hexpand(true);
    set_vexpand(true);
    overlay_ = adw_toast_overlay_new();
    gtk_widget_set_hexpand(overlay_, TRUE);
    gtk_widget_set_vexpand(overlay_, TRUE);
    adw_toast_overlay_set_child(ADW_TOAST_OVERLAY(overlay_), content.gobj());
    gtk_box_append(gobj(), overlay_);
    loadFailed_ = bindings.loadFailed.connect([this](const std::string& notice) { showNotice(notice); });
}

NoticeOverlay::~NoticeOverlay() {
    loadFailed_.disconnect();
    // The content belongs to the window, not to the overlay.
    adw_toast_overlay_set_child(ADW_TOAST_OVERLAY(overlay_), nullptr);
    gtk_box_remove(gobj(), overlay_);
}

void NoticeOverlay::showNotice(const std::string& text) {
    // The title is markup: an engine message may hold "<" or "&".
    g_autofree char* escaped = g_markup_escape_text(text.c_str(), -1);
    AdwToast* toast = adw_toast_new(escaped);
    // A newer failure replaces the notice on screen rather than queueing behind it.
    adw_toast_set_priority(toast, ADW_TOAST_PRIORITY_HIGH);
    adw_toast_overlay_add_toast(ADW_TOAST_OVERLAY(overlay_), toast);
}

}  // namespace kivo
