#pragma once
// Short in-app notices over the web area (an AdwToastOverlay around it, so they stay clear
// of the toolbar): a page that could not be opened says so here.
#include <string>

#include <gtkmm/box.h>

#include "browser/browser_bindings.h"

namespace kivo {

class NoticeOverlay : public Gtk::Box {
public:
    // Shows `content` under the notices and the bindings' load failures as notices;
    // `content` and `bindings` must outlive the overlay.
    NoticeOverlay(Gtk::Widget& content, BrowserBindings& bindings);
    ~NoticeOverlay() override;
    NoticeOverlay(const NoticeOverlay&) = delete;
    NoticeOverlay& operator=(const NoticeOverlay&) = delete;

    void showNotice(const std::string& text);

private:
    GtkWidget* overlay_ = nullptr;  // the AdwToastOverlay, a child of this box
};

}  // namespace kivo
