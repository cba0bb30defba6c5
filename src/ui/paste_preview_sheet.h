#pragma once
// "快捷粘贴": the clipboard text captured at the tap, what the address parser makes of it,
// and the way on: to the settings, or into the page's smart-fill box.
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include "ui/sheet_window.h"

namespace kivo {

class ContentModel;

class PastePreviewSheet : public SheetWindow {
public:
    // `model` must outlive the sheet.
    PastePreviewSheet(Gtk::Window& parent, ContentModel& model);
    ~PastePreviewSheet() override;

    const Gtk::Label& text() const { return text_; }
    const Gtk::Label& summary() const { return summary_; }
    Gtk::Button& settingsButton() { return settings_; }
    Gtk::Button& pasteButton() { return paste_; }

private:
    void refresh();

    ContentModel& model_;
    Gtk::Label text_;
    Gtk::ScrolledWindow textScroller_;
    Gtk::Label summary_;
    Gtk::Button settings_;
    Gtk::Button paste_;
};

}  // namespace kivo
